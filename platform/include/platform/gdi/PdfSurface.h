// PDF output: one PDF document being written, page by page, by cairo.
// Internal to the platform layer; printer DCs and the PDF creation kit draw
// through it.
//
// The document is written to a temporary file beside its target and moved
// into place only when it is complete (Finish), so that a failed or
// abandoned job never leaves half a file, nor damages a file already there.
// Each page has its own size; the cairo context of an open page works in
// device units: the page is the paper in points, scaled by 72 / dpi and
// shifted by the printable area's offset, so that device (0, 0) is the
// top-left corner of the printable area.  Fonts are embedded (as subsets)
// by cairo, and text drawn with cairo_show_text_glyphs stays extractable.
#pragma once
#include <platform/gdi/DeviceContext.h>

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::gdi {

// The document information dictionary.  Text is UTF-8; empty entries are
// left out.  Dates are ISO 8601 ("2024-03-05T10:20:30Z"); an empty creation
// date means the moment the document was opened.
struct PdfDocumentInfo {
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
    std::string creator;
    std::string producer;  // empty: the PDF library names itself
    std::string creationDate;
    std::string modificationDate;
};

// What happens to a file already at the target when the document is
// complete.
enum class PdfOverwrite {
    Replace,       // the new document replaces it
    Fail,          // Finish fails with ERROR_FILE_EXISTS; the file stays
    NextFreeName,  // the document takes "name (2).pdf", "name (3).pdf", ...
};

enum class PdfVersion { Pdf14, Pdf15 };

struct PdfOptions {
    PdfOverwrite overwrite = PdfOverwrite::Replace;
    PdfVersion version = PdfVersion::Pdf15;
};

// One page: the paper in points and the device it is drawn at.
struct PdfPageGeometry {
    double paperWidth = 0;   // points
    double paperHeight = 0;  // points
    double dpiX = 72, dpiY = 72;
    POINT printableOffset{0, 0};  // device units from the paper's corner
    SIZE printableSize{0, 0};     // device units
};

// "name.pdf" → "name (n).pdf" (n >= 2); names without an extension get the
// number at their end.
PLATFORM_API std::string NumberedFileName(const std::string& path, int n);

class PLATFORM_API PdfSurface : public Surface {
public:
    // Opens a document that will become `targetPath` (a host path).  Null,
    // with the last error set, when the target's folder cannot take the
    // temporary file, or when `options.overwrite` is Fail and the target
    // exists.
    static std::unique_ptr<PdfSurface> Create(const std::string& targetPath, const PdfDocumentInfo& info,
                                              const PdfOptions& options = {});
    // A document never finished is abandoned (Abort).
    ~PdfSurface() override;
    PdfSurface(const PdfSurface&) = delete;
    PdfSurface& operator=(const PdfSurface&) = delete;

    // Opens a new page; false when a page is open, the document is closed or
    // the geometry is unusable (ERROR_INVALID_PARAMETER).
    bool StartPage(const PdfPageGeometry& geometry);
    // Ends the open page (writes it out: the slow step); false when none is
    // open or writing failed.
    bool EndPage();
    // Ends an open page, completes the file and moves it to its target (or
    // the next free name).  False, with the last error set and nothing left
    // behind, when writing or moving failed.
    bool Finish();
    // Throws the document away: the temporary file is removed.
    void Abort();

    bool IsOpen() const { return surface_ != nullptr; }
    bool PageOpen() const { return cr_ != nullptr; }
    int PageCount() const { return pages_; }
    // The file the document became (valid after Finish), or its target.
    const std::string& OutputPath() const { return target_; }
    const std::string& TemporaryPath() const { return temporary_; }

    // Surface: the printable area of the open (or last) page in device units,
    // and the page's cairo context (null between pages).
    SIZE Size() const override { return geometry_.printableSize; }
    cairo_t* Cairo() override { return cr_; }

private:
    PdfSurface() = default;
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    bool AppendDocumentInfo();
    void CloseFile();

    std::string target_;
    std::string temporary_;
    PdfDocumentInfo info_;
    PdfOptions options_;
    int fd_ = -1;
    int writeErrno_ = 0;
    long long written_ = 0;
    std::string tail_;  // the last bytes written: the trailer cairo ends with
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PdfPageGeometry geometry_;
    int pages_ = 0;
};

// A DC's view of a document's open page: what a printer DC or a kit page DC
// holds as its surface.  It answers nothing (Cairo() null) once the page it
// was made for has ended, so that drawing through a stale page DC does
// nothing.
class PLATFORM_API PdfPageSurface : public Surface {
public:
    PdfPageSurface(std::shared_ptr<PdfSurface> document, int pageNumber)
        : document_(std::move(document)), page_(pageNumber) {}
    SIZE Size() const override;
    cairo_t* Cairo() override;
    const std::shared_ptr<PdfSurface>& Document() const { return document_; }

private:
    std::shared_ptr<PdfSurface> document_;
    int page_;  // the document's PageCount() while this page is open
};

}  // namespace platform::gdi
