// The exchange of images and rich text with the X11 clipboard over a
// connection of our own (two, in fact: the serving thread has one, and
// readers another, so that Xlib is never used from two threads on one
// connection).
#include "SdlBackendX11Clipboard.h"
#include "SdlBackendImageFormats.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace platform::user {
namespace {

using Clock = std::chrono::steady_clock;

// How long a reader waits for each answer of the owner, and how long an
// INCR transfer we serve may stall before we drop it.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(1000);
constexpr auto kTransferTimeout = std::chrono::seconds(5);
// The most we take from another program for one form.
constexpr unsigned long kMaxReadBytes = 256ul << 20;

// Xlib's default error handler ends the process; a requestor window that
// vanishes during a transfer must not.  Errors on our connections are
// ignored (the transfer then times out); others go to the handler before.
std::mutex gHandlerLock;
std::vector<Display*> gOurDisplays;
XErrorHandler gPreviousHandler = nullptr;
bool gHandlerInstalled = false;

int OnXError(Display* display, XErrorEvent* error) {
    XErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(gHandlerLock);
        if (std::find(gOurDisplays.begin(), gOurDisplays.end(), display) != gOurDisplays.end()) return 0;
        previous = gPreviousHandler;
    }
    return previous ? previous(display, error) : 0;
}

void AdoptDisplay(Display* display) {
    std::lock_guard<std::mutex> guard(gHandlerLock);
    gOurDisplays.push_back(display);
    if (!gHandlerInstalled) {
        gPreviousHandler = XSetErrorHandler(OnXError);
        gHandlerInstalled = true;
    }
}

void ReleaseDisplay(Display* display) {
    std::lock_guard<std::mutex> guard(gHandlerLock);
    gOurDisplays.erase(std::remove(gOurDisplays.begin(), gOurDisplays.end(), display), gOurDisplays.end());
}

struct Atoms {
    Atom clipboard, targets, timestamp, incr, png, bmp, rtf, applicationRtf, utf8, textPlainUtf8, text, textPlain,
        property;
    explicit Atoms(Display* d)
        : clipboard(XInternAtom(d, "CLIPBOARD", False)),
          targets(XInternAtom(d, "TARGETS", False)),
          timestamp(XInternAtom(d, "TIMESTAMP", False)),
          incr(XInternAtom(d, "INCR", False)),
          png(XInternAtom(d, "image/png", False)),
          bmp(XInternAtom(d, "image/bmp", False)),
          rtf(XInternAtom(d, "text/rtf", False)),
          applicationRtf(XInternAtom(d, "application/rtf", False)),
          utf8(XInternAtom(d, "UTF8_STRING", False)),
          textPlainUtf8(XInternAtom(d, "text/plain;charset=utf-8", False)),
          text(XInternAtom(d, "TEXT", False)),
          textPlain(XInternAtom(d, "text/plain", False)),
          property(XInternAtom(d, "CVDESK_CLIPBOARD", False)) {}
};

Window MakeWindow(Display* d) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    return XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         CWEventMask, &attributes);
}

// What we offer: the image files, the rich text and the text (each empty
// when not offered), shared with transfers in flight.
struct OfferData {
    std::vector<BYTE> dib;
    std::vector<BYTE> png;
    std::vector<BYTE> bmp;
    std::string rtf;
    std::string text;
};

// One INCR transfer to a requestor: the next chunk goes when the requestor
// deletes the property.
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::shared_ptr<const OfferData> offer;  // keeps `raw` alive
    const char* raw = nullptr;
    size_t size = 0;
    size_t sent = 0;
    bool finished = false;  // the zero-length end has been written
    Clock::time_point last;
};

class X11ClipboardImpl final : public X11Clipboard {
public:
    X11ClipboardImpl(Display* serve, Display* read)
        : serve_(serve), read_(read), serveAtoms_(serve), readAtoms_(read) {
        AdoptDisplay(serve_);
        AdoptDisplay(read_);
        owner_ = MakeWindow(serve_);
        reader_ = MakeWindow(read_);
        XFlush(serve_);
        XFlush(read_);
        // Requests are at most XMaxRequestSize four-byte units; keep a margin
        // for the request's own header.
        chunk_ = std::max<size_t>(4096, size_t(XMaxRequestSize(serve_)) * 4 - 1024);
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { Serve(); });
    }

    ~X11ClipboardImpl() override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stop_ = true;
        }
        WakeServer();
        thread_.join();
        XDestroyWindow(serve_, owner_);
        XDestroyWindow(read_, reader_);
        ReleaseDisplay(serve_);
        ReleaseDisplay(read_);
        XCloseDisplay(serve_);
        XCloseDisplay(read_);
        if (wake_[0] >= 0) close(wake_[0]);
        if (wake_[1] >= 0) close(wake_[1]);
    }

    bool Offer(const std::vector<BYTE>& packedDib, const std::string& rtf, const std::string& utf8) override {
        auto offer = std::make_shared<OfferData>();
        if (!packedDib.empty()) {
            DesktopImageFiles files = EncodeDesktopImage(packedDib);
            if (!files.png.empty() || !files.bmp.empty()) offer->dib = packedDib;
            offer->png = std::move(files.png);
            offer->bmp = std::move(files.bmp);
        }
        if (offer->dib.empty() && rtf.empty()) {
            Withdraw();
            return false;
        }
        offer->rtf = rtf;
        offer->text = utf8;
        std::unique_lock<std::mutex> lock(lock_);
        wanted_ = std::move(offer);
        const unsigned long request = ++requested_;
        WakeServer();
        // The serving thread takes ownership with a server timestamp.
        done_.wait_for(lock, kAnswerTimeout, [&] { return applied_ >= request; });
        return applied_ >= request && owning_;
    }

    void Withdraw() override {
        std::unique_lock<std::mutex> lock(lock_);
        if (!wanted_ && !owning_ && applied_ == requested_) return;
        wanted_.reset();
        const unsigned long request = ++requested_;
        WakeServer();
        done_.wait_for(lock, kAnswerTimeout, [&] { return applied_ >= request; });
    }

    X11Selection Read() override {
        std::lock_guard<std::mutex> readGuard(readLock_);
        X11Selection out;
        const Window owner = XGetSelectionOwner(read_, readAtoms_.clipboard);
        if (owner == None) return out;
        if (owner == owner_) {
            std::lock_guard<std::mutex> guard(lock_);
            out.mayHoldText = !current_ || !current_->text.empty();
            if (current_ && !current_->dib.empty()) out.image = current_->dib;
            if (current_ && !current_->rtf.empty()) out.rtf = current_->rtf;
            return out;
        }
        std::vector<Atom> targets;
        if (!ForeignTargets(owner, targets)) {
            out.mayHoldText = true;
            return out;
        }
        const auto offers = [&](Atom a) { return std::find(targets.begin(), targets.end(), a) != targets.end(); };
        out.mayHoldText = offers(readAtoms_.utf8) || offers(readAtoms_.textPlainUtf8) || offers(XA_STRING) ||
                          offers(readAtoms_.text) || offers(readAtoms_.textPlain);
        for (Atom target : {readAtoms_.png, readAtoms_.bmp}) {
            if (!offers(target)) continue;
            std::vector<BYTE> file;
            Atom type = None;
            if (!Convert(target, file, type)) continue;
            if ((out.image = DecodeDesktopImage(file))) break;
        }
        for (Atom target : {readAtoms_.rtf, readAtoms_.applicationRtf}) {
            if (!offers(target)) continue;
            std::vector<BYTE> bytes;
            Atom type = None;
            if (!Convert(target, bytes, type)) continue;
            if ((out.rtf = DesktopRichText(bytes))) break;
        }
        return out;
    }

    void TextOwnerTookOver() override {
        std::lock_guard<std::mutex> readGuard(readLock_);
        const Window owner = XGetSelectionOwner(read_, readAtoms_.clipboard);
        if (owner != owner_) textOwner_ = owner;
    }

private:
    void WakeServer() {
        if (wake_[1] < 0) return;
        const char c = 1;
        [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
    }

    // ---- Reading (readLock_ held) -------------------------------------------

    // The targets of another program's selection; false for SDL's own
    // window (it has text only, and cannot answer while its thread waits
    // here) and for an owner that once did not answer, which is not asked
    // again, since every clipboard check would wait for it.
    bool ForeignTargets(Window owner, std::vector<Atom>& targets) {
        if (owner == textOwner_ || owner == silentOwner_) return false;
        std::vector<BYTE> bytes;
        Atom type = None;
        if (!Convert(readAtoms_.targets, bytes, type)) {
            silentOwner_ = owner;
            return false;
        }
        targets.resize(bytes.size() / sizeof(Atom));
        if (!targets.empty()) std::memcpy(targets.data(), bytes.data(), targets.size() * sizeof(Atom));
        return true;
    }

    // Waits for an event of `type` on the reader window until `deadline`.
    bool WaitFor(int type, XEvent& event, Clock::time_point deadline) {
        for (;;) {
            if (XCheckTypedWindowEvent(read_, reader_, type, &event)) {
                if (type != PropertyNotify || (event.xproperty.atom == readAtoms_.property &&
                                               event.xproperty.state == PropertyNewValue))
                    return true;
                continue;
            }
            const auto now = Clock::now();
            if (now >= deadline) return false;
            pollfd fd{ConnectionNumber(read_), POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            poll(&fd, 1, static_cast<int>(std::max<long long>(1, left)));
            XEventsQueued(read_, QueuedAfterReading);
        }
    }

    // Reads and deletes our property; false when it is missing or too large.
    bool TakeProperty(std::vector<BYTE>& out, Atom& type, int& format, size_t limit) {
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(read_, reader_, readAtoms_.property, 0, 0, False, AnyPropertyType, &type, &format,
                               &items, &after, &data) != Success)
            return false;
        if (data) XFree(data);
        if (type == None || after > limit) {
            XDeleteProperty(read_, reader_, readAtoms_.property);
            return false;
        }
        data = nullptr;
        if (XGetWindowProperty(read_, reader_, readAtoms_.property, 0, long((after + 3) / 4), True,
                               AnyPropertyType, &type, &format, &items, &after, &data) != Success)
            return false;
        // Xlib hands 32-bit items as longs.
        const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
        out.assign(data, data + items * unit);
        if (data) XFree(data);
        return true;
    }

    // Converts CLIPBOARD to `target` into `out`, following INCR.
    bool Convert(Atom target, std::vector<BYTE>& out, Atom& type) {
        XEvent event;
        // Answers to a conversion we gave up on must not be taken for this one.
        while (XCheckTypedWindowEvent(read_, reader_, SelectionNotify, &event)) {}
        XDeleteProperty(read_, reader_, readAtoms_.property);
        while (XCheckTypedWindowEvent(read_, reader_, PropertyNotify, &event)) {}
        XConvertSelection(read_, readAtoms_.clipboard, target, readAtoms_.property, reader_, CurrentTime);
        XFlush(read_);
        if (!WaitFor(SelectionNotify, event, Clock::now() + kAnswerTimeout)) return false;
        if (event.xselection.property == None) return false;
        // The owner wrote the property before it answered: that notice is
        // in the queue now, and must not be taken for an INCR chunk's.
        XEvent stale;
        while (XCheckTypedWindowEvent(read_, reader_, PropertyNotify, &stale)) {}
        int format = 0;
        if (!TakeProperty(out, type, format, kMaxReadBytes)) return false;
        if (type != readAtoms_.incr) return true;
        // INCR: the owner writes chunks, each after we delete the last; a
        // chunk of length zero ends the transfer.
        XFlush(read_);
        std::vector<BYTE> whole;
        for (;;) {
            if (!WaitFor(PropertyNotify, event, Clock::now() + kAnswerTimeout)) return false;
            std::vector<BYTE> part;
            if (!TakeProperty(part, type, format, kMaxReadBytes - whole.size())) return false;
            XFlush(read_);
            if (part.empty()) break;
            whole.insert(whole.end(), part.begin(), part.end());
            if (whole.size() > kMaxReadBytes) return false;
        }
        out = std::move(whole);
        return true;
    }

    // ---- Serving (the serving thread) ----------------------------------------

    void Serve() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(lock_);
                if (stop_) break;
                if (applied_ != requested_) {
                    const unsigned long request = requested_;
                    std::shared_ptr<const OfferData> wanted = wanted_;
                    lock.unlock();
                    const bool owning = Apply(wanted);
                    lock.lock();
                    current_ = owning ? wanted : nullptr;
                    owning_ = owning;
                    applied_ = request;
                    done_.notify_all();
                }
            }
            while (XPending(serve_)) {
                XEvent event;
                XNextEvent(serve_, &event);
                Handle(event);
            }
            DropStalledTransfers();
            pollfd fds[2] = {{ConnectionNumber(serve_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            poll(fds, wake_[0] >= 0 ? 2 : 1, transfers_.empty() ? 1000 : 200);
            if (fds[1].revents & POLLIN) {
                char buffer[64];
                while (read(wake_[0], buffer, sizeof buffer) > 0) {}
            }
        }
        std::lock_guard<std::mutex> guard(lock_);
        if (owning_) XSetSelectionOwner(serve_, serveAtoms_.clipboard, None, ownedSince_);
        XFlush(serve_);
    }

    // Takes or gives up CLIPBOARD; whether we own it afterwards.
    bool Apply(const std::shared_ptr<const OfferData>& wanted) {
        if (!wanted) {
            if (XGetSelectionOwner(serve_, serveAtoms_.clipboard) == owner_)
                XSetSelectionOwner(serve_, serveAtoms_.clipboard, None, ownedSince_);
            XFlush(serve_);
            return false;
        }
        // The ICCCM asks for a real timestamp: a zero-length append to our
        // own window's property gives one in its PropertyNotify.
        XChangeProperty(serve_, owner_, serveAtoms_.property, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XFlush(serve_);
        XEvent event;
        Time time = CurrentTime;
        const auto deadline = Clock::now() + kAnswerTimeout;
        while (Clock::now() < deadline) {
            if (XCheckTypedWindowEvent(serve_, owner_, PropertyNotify, &event)) {
                if (event.xproperty.atom != serveAtoms_.property) continue;
                time = event.xproperty.time;
                break;
            }
            pollfd fd{ConnectionNumber(serve_), POLLIN, 0};
            poll(&fd, 1, 50);
            XEventsQueued(serve_, QueuedAfterReading);
        }
        XSetSelectionOwner(serve_, serveAtoms_.clipboard, owner_, time);
        const bool owning = XGetSelectionOwner(serve_, serveAtoms_.clipboard) == owner_;
        if (owning) ownedSince_ = time;
        return owning;
    }

    void Handle(const XEvent& event) {
        switch (event.type) {
        case SelectionClear:
            // A clear that is older than our taking it again is stale.
            if (event.xselectionclear.selection == serveAtoms_.clipboard &&
                XGetSelectionOwner(serve_, serveAtoms_.clipboard) != owner_) {
                std::lock_guard<std::mutex> guard(lock_);
                current_.reset();
                owning_ = false;
            }
            break;
        case SelectionRequest: Answer(event.xselectionrequest); break;
        case PropertyNotify:
            if (event.xproperty.state == PropertyDelete) Continue(event.xproperty.window, event.xproperty.atom);
            break;
        default: break;
        }
    }

    void Answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Obsolete requestors give no property: the target names it.
        const Atom property = request.property != None ? request.property : request.target;
        reply.property = None;
        std::shared_ptr<const OfferData> offer;
        Time since = 0;
        {
            std::lock_guard<std::mutex> guard(lock_);
            offer = current_;
            since = ownedSince_;
        }
        const Atom target = request.target;
        const bool inTime = request.time == CurrentTime || since == CurrentTime || request.time >= since;
        if (offer && request.selection == serveAtoms_.clipboard && inTime) {
            if (target == serveAtoms_.targets) {
                std::vector<Atom> list = {serveAtoms_.targets, serveAtoms_.timestamp};
                if (!offer->png.empty()) list.push_back(serveAtoms_.png);
                if (!offer->bmp.empty()) list.push_back(serveAtoms_.bmp);
                if (!offer->rtf.empty()) {
                    list.push_back(serveAtoms_.rtf);
                    list.push_back(serveAtoms_.applicationRtf);
                }
                if (!offer->text.empty()) {
                    list.push_back(serveAtoms_.utf8);
                    list.push_back(serveAtoms_.textPlainUtf8);
                }
                XChangeProperty(serve_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
                reply.property = property;
            } else if (target == serveAtoms_.timestamp) {
                const long value = long(since);
                XChangeProperty(serve_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&value), 1);
                reply.property = property;
            } else {
                const char* raw = nullptr;
                size_t size = 0;
                if (target == serveAtoms_.png && !offer->png.empty()) {
                    raw = reinterpret_cast<const char*>(offer->png.data());
                    size = offer->png.size();
                } else if (target == serveAtoms_.bmp && !offer->bmp.empty()) {
                    raw = reinterpret_cast<const char*>(offer->bmp.data());
                    size = offer->bmp.size();
                } else if ((target == serveAtoms_.rtf || target == serveAtoms_.applicationRtf) &&
                           !offer->rtf.empty()) {
                    raw = offer->rtf.data();
                    size = offer->rtf.size();
                } else if ((target == serveAtoms_.utf8 || target == serveAtoms_.textPlainUtf8) &&
                           !offer->text.empty()) {
                    raw = offer->text.data();
                    size = offer->text.size();
                }
                if (raw && SendData(request.requestor, property, target, offer, raw, size)) reply.property = property;
            }
        }
        XSendEvent(serve_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(serve_);
    }

    // Writes the data at once, or starts an INCR transfer when it is larger
    // than one request.
    bool SendData(Window requestor, Atom property, Atom type, std::shared_ptr<const OfferData> offer,
                  const char* raw, size_t size) {
        if (size <= chunk_) {
            XChangeProperty(serve_, requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(raw), int(size));
            return true;
        }
        // A second request for the same property replaces the first.
        transfers_.remove_if([&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
        XSelectInput(serve_, requestor, PropertyChangeMask);
        const long total = long(std::min<size_t>(size, 0x7fffffff));
        XChangeProperty(serve_, requestor, property, serveAtoms_.incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&total), 1);
        Transfer t;
        t.requestor = requestor;
        t.property = property;
        t.type = type;
        t.offer = std::move(offer);
        t.raw = raw;
        t.size = size;
        t.last = Clock::now();
        transfers_.push_back(std::move(t));
        return true;
    }

    // The requestor took a chunk (deleted the property): the next one.
    void Continue(Window requestor, Atom property) {
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->requestor != requestor || it->property != property) continue;
            Transfer& t = *it;
            if (t.finished) {
                transfers_.erase(it);
                if (std::none_of(transfers_.begin(), transfers_.end(),
                                 [&](const Transfer& other) { return other.requestor == requestor; }))
                    XSelectInput(serve_, requestor, NoEventMask);
            } else {
                const size_t n = std::min(chunk_, t.size - t.sent);
                XChangeProperty(serve_, requestor, property, t.type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(t.raw + t.sent), int(n));
                t.sent += n;
                t.finished = n == 0;
                t.last = Clock::now();
            }
            XFlush(serve_);
            return;
        }
    }

    void DropStalledTransfers() {
        const auto now = Clock::now();
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            if (now - it->last > kTransferTimeout) {
                XSelectInput(serve_, it->requestor, NoEventMask);
                it = transfers_.erase(it);
            } else {
                ++it;
            }
        }
        XFlush(serve_);
    }

    Display* serve_;
    Display* read_;
    const Atoms serveAtoms_;
    const Atoms readAtoms_;
    Window owner_ = 0;
    Window reader_ = 0;
    size_t chunk_ = 0;
    int wake_[2] = {-1, -1};
    std::thread thread_;

    // Shared between callers and the serving thread.
    std::mutex lock_;
    std::condition_variable done_;
    bool stop_ = false;
    std::shared_ptr<const OfferData> wanted_;   // what callers asked for
    unsigned long requested_ = 0;
    unsigned long applied_ = 0;
    std::shared_ptr<const OfferData> current_;  // what we serve while we own CLIPBOARD
    bool owning_ = false;
    Time ownedSince_ = CurrentTime;

    // The serving thread's own.
    std::list<Transfer> transfers_;

    // Readers.
    std::mutex readLock_;
    Window textOwner_ = None;
    Window silentOwner_ = None;
};

}  // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::Open() {
    Display* serve = XOpenDisplay(nullptr);
    if (!serve) return nullptr;
    Display* read = XOpenDisplay(nullptr);
    if (!read) {
        XCloseDisplay(serve);
        return nullptr;
    }
    return std::make_unique<X11ClipboardImpl>(serve, read);
}

}  // namespace platform::user
