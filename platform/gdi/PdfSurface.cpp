// A PDF document written by cairo into a temporary file beside its target
// and moved into place when complete.
#include <platform/gdi/PdfSurface.h>

#include <platform/kernel/KernelObject.h>
#include <platform/text.h>
#include <winbase.h>

#include <cairo-pdf.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gdi {
namespace {

// How much of the end of the file is kept to read the trailer back.
constexpr std::size_t kTailBytes = 2048;
// Pages beyond 200 inches are past what PDF readers take.
constexpr double kMaxPagePoints = 14400;

std::string NowIso8601() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// "2024-03-05T10:20:30Z" (or with "+01:00") as a PDF date
// "D:20240305102030Z" ("D:20240305102030+01'00'"); empty when it is not a
// date of that form.
std::string PdfDate(const std::string& iso) {
    int y, mo, d, h = 0, mi = 0, s = 0, consumed = 0;
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) < 6) return {};
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return {};
    char text[64];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", y, mo, d, h, mi, s);
    std::string out = text;
    const std::string zone = iso.substr(static_cast<std::size_t>(consumed));
    int zh = 0, zm = 0;
    if (zone == "Z") {
        out += "Z";
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
               std::sscanf(zone.c_str() + 1, "%2d:%2d", &zh, &zm) == 2) {
        std::snprintf(text, sizeof text, "%c%02d'%02d'", zone[0], zh, zm);
        out += text;
    }
    return out;
}

// A text string of the information dictionary: UTF-16BE with its byte-order
// mark, written in hex so that no character needs escaping.
std::string PdfTextString(const std::string& utf8) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (char16_t unit : platform::Utf8ToUtf16(utf8)) {
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
    }
    out += '>';
    return out;
}

// The integer after `key` in `text` from `from`, or -1.
long long NumberAfter(const std::string& text, const std::string& key, std::size_t from) {
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos) return -1;
    std::size_t i = at + key.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    long long value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        any = true;
        ++i;
    }
    return any ? value : -1;
}

bool WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves `from` to `to` unless `to` exists (errno EEXIST then).
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the exclusive rename: a hard link is exclusive too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string NumberedFileName(const std::string& path, int n) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string suffix = " (" + std::to_string(n) + ")";
    if (!hasExtension) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::unique_ptr<PdfSurface> PdfSurface::Create(const std::string& targetPath, const PdfDocumentInfo& info,
                                               const PdfOptions& options) {
    namespace fs = std::filesystem;
    if (targetPath.empty() || targetPath.back() == '/') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (options.overwrite == PdfOverwrite::Fail && Exists(targetPath)) {
        SetLastError(ERROR_FILE_EXISTS);
        return nullptr;
    }
    const fs::path target(targetPath);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::unique_ptr<PdfSurface> doc(new PdfSurface());
    doc->target_ = targetPath;
    doc->info_ = info;
    doc->options_ = options;
    if (doc->info_.creationDate.empty()) doc->info_.creationDate = NowIso8601();
    // A hidden name of our own beside the target, so that the final move
    // stays on one file system.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && doc->fd_ < 0; ++attempt) {
        // At most 100 bytes of the target's name, so that the temporary name
        // stays within the file system's limit whatever the target's length.
        const std::string name = "." + target.filename().string().substr(0, 100) + "." +
                                 std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        doc->temporary_ = (folder / name).string();
        doc->fd_ = ::open(doc->temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (doc->fd_ < 0 && errno != EEXIST) break;
    }
    if (doc->fd_ < 0) {
        // The file is being created: a missing name is a missing folder.
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            platform::kernel::SetLastErrorFromErrno();
        doc->temporary_.clear();
        return nullptr;
    }
    doc->surface_ = cairo_pdf_surface_create_for_stream(&PdfSurface::Write, doc.get(), 612, 792);
    if (cairo_surface_status(doc->surface_) != CAIRO_STATUS_SUCCESS) {
        doc->Abort();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    cairo_pdf_surface_restrict_to_version(
        doc->surface_, options.version == PdfVersion::Pdf14 ? CAIRO_PDF_VERSION_1_4 : CAIRO_PDF_VERSION_1_5);
    const std::pair<cairo_pdf_metadata_t, const std::string*> entries[] = {
        {CAIRO_PDF_METADATA_TITLE, &doc->info_.title},
        {CAIRO_PDF_METADATA_AUTHOR, &doc->info_.author},
        {CAIRO_PDF_METADATA_SUBJECT, &doc->info_.subject},
        {CAIRO_PDF_METADATA_KEYWORDS, &doc->info_.keywords},
        {CAIRO_PDF_METADATA_CREATOR, &doc->info_.creator},
        {CAIRO_PDF_METADATA_CREATE_DATE, &doc->info_.creationDate},
        {CAIRO_PDF_METADATA_MOD_DATE, &doc->info_.modificationDate},
    };
    for (const auto& [key, value] : entries)
        if (!value->empty()) cairo_pdf_surface_set_metadata(doc->surface_, key, value->c_str());
    return doc;
}

PdfSurface::~PdfSurface() { Abort(); }

cairo_status_t PdfSurface::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfSurface*>(closure);
    if (self->fd_ < 0 || self->writeErrno_ != 0) return CAIRO_STATUS_WRITE_ERROR;
    if (!WriteAll(self->fd_, reinterpret_cast<const char*>(data), length)) {
        self->writeErrno_ = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    self->written_ += length;
    self->tail_.append(reinterpret_cast<const char*>(data), length);
    if (self->tail_.size() > 2 * kTailBytes) self->tail_.erase(0, self->tail_.size() - kTailBytes);
    return CAIRO_STATUS_SUCCESS;
}

bool PdfSurface::StartPage(const PdfPageGeometry& g) {
    if (!surface_ || cr_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!(g.paperWidth > 0 && g.paperWidth <= kMaxPagePoints && g.paperHeight > 0 &&
          g.paperHeight <= kMaxPagePoints && g.dpiX > 0 && g.dpiY > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    geometry_ = g;
    cairo_pdf_surface_set_size(surface_, g.paperWidth, g.paperHeight);
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cr_ = nullptr;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    cairo_scale(cr_, 72.0 / g.dpiX, 72.0 / g.dpiY);
    cairo_translate(cr_, g.printableOffset.x, g.printableOffset.y);
    ++pages_;
    return true;
}

bool PdfSurface::EndPage() {
    if (!cr_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    cairo_show_page(cr_);
    cairo_destroy(cr_);
    cr_ = nullptr;
    if (writeErrno_ != 0) {
        SetLastError(platform::kernel::ErrorFromErrno(writeErrno_));
        return false;
    }
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

bool PdfSurface::AppendDocumentInfo() {
    // cairo names itself as the producer; an incremental update (a new
    // information dictionary with a cross-reference section pointing back at
    // cairo's) replaces the dictionary without rewriting the file.
    const std::size_t trailer = tail_.rfind("trailer");
    const std::size_t startxref = tail_.rfind("startxref");
    if (trailer == std::string::npos || startxref == std::string::npos || startxref < trailer) return false;
    const long long size = NumberAfter(tail_, "/Size", trailer);
    const long long root = NumberAfter(tail_, "/Root", trailer);
    const long long previous = NumberAfter(tail_, "startxref", startxref);
    if (size <= 0 || root <= 0 || previous <= 0) return false;

    std::string dict = "<< /Producer " + PdfTextString(info_.producer);
    const std::pair<const char*, const std::string*> texts[] = {
        {"/Title", &info_.title},     {"/Author", &info_.author},   {"/Subject", &info_.subject},
        {"/Keywords", &info_.keywords}, {"/Creator", &info_.creator},
    };
    for (const auto& [key, value] : texts)
        if (!value->empty()) dict += std::string("\n   ") + key + " " + PdfTextString(*value);
    if (std::string date = PdfDate(info_.creationDate); !date.empty()) dict += "\n   /CreationDate (" + date + ")";
    if (std::string date = PdfDate(info_.modificationDate); !date.empty()) dict += "\n   /ModDate (" + date + ")";
    dict += "\n>>";

    const long long infoObject = size;
    const long long objectOffset = written_ + 1;  // after the newline below
    std::string update = "\n" + std::to_string(infoObject) + " 0 obj\n" + dict + "\nendobj\n";
    const long long xrefOffset = written_ + static_cast<long long>(update.size());
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", objectOffset);
    update += "xref\n" + std::to_string(infoObject) + " 1\n" + entry;
    update += "trailer\n<< /Size " + std::to_string(size + 1) + "\n   /Root " + std::to_string(root) +
              " 0 R\n   /Info " + std::to_string(infoObject) + " 0 R\n   /Prev " + std::to_string(previous) +
              "\n>>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    if (!WriteAll(fd_, update.data(), update.size())) {
        writeErrno_ = errno != 0 ? errno : EIO;
        return false;
    }
    written_ += static_cast<long long>(update.size());
    return true;
}

void PdfSurface::CloseFile() {
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    if (surface_) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
}

bool PdfSurface::Finish() {
    if (!surface_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (cr_ && !EndPage()) {
        const DWORD error = GetLastError();
        Abort();
        SetLastError(error);
        return false;
    }
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    DWORD error = 0;
    if (writeErrno_ != 0)
        error = platform::kernel::ErrorFromErrno(writeErrno_);
    else if (status != CAIRO_STATUS_SUCCESS)
        error = ERROR_WRITE_FAULT;
    else if (!info_.producer.empty() && !AppendDocumentInfo())
        error = writeErrno_ != 0 ? platform::kernel::ErrorFromErrno(writeErrno_) : ERROR_WRITE_FAULT;
    if (error == 0 && ::fsync(fd_) != 0) error = platform::kernel::ErrorFromErrno(errno);
    if (::close(fd_) != 0 && error == 0) error = platform::kernel::ErrorFromErrno(errno);
    fd_ = -1;
    if (error == 0) {
        bool moved = false;
        switch (options_.overwrite) {
        case PdfOverwrite::Replace:
            moved = ::rename(temporary_.c_str(), target_.c_str()) == 0;
            break;
        case PdfOverwrite::Fail:
            moved = RenameNoReplace(temporary_, target_);
            break;
        case PdfOverwrite::NextFreeName:
            for (int n = 1; n < 10000 && !moved; ++n) {
                const std::string name = n == 1 ? target_ : NumberedFileName(target_, n);
                moved = RenameNoReplace(temporary_, name);
                if (moved) target_ = name;
                else if (errno != EEXIST) break;
            }
            break;
        }
        if (!moved) error = platform::kernel::ErrorFromErrno(errno);
    }
    if (error != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        SetLastError(error);
        return false;
    }
    temporary_.clear();
    return true;
}

void PdfSurface::Abort() {
    // The file goes first, so that cairo's last writes fail at once.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    CloseFile();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

SIZE PdfPageSurface::Size() const { return document_ ? document_->Size() : SIZE{0, 0}; }

cairo_t* PdfPageSurface::Cairo() {
    if (!document_ || !document_->PageOpen() || document_->PageCount() != page_) return nullptr;
    return document_->Cairo();
}

}  // namespace platform::gdi
