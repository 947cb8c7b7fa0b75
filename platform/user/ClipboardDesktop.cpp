// The clipboard's exchange with the desktop's clipboard through the display
// backend (headless: there is none, and both directions do nothing).
#include "ClipboardInternal.h"

#include <platform/user/DisplayBackend.h>

namespace platform::user::clipboard {

DesktopContents ReadDesktop() {
    DisplayBackend& backend = Backend();
    DesktopContents contents;
    contents.text = backend.ImportClipboardText();
    contents.image = backend.ImportClipboardImage();
    return contents;
}

void WriteDesktop(const DesktopContents& contents) {
    DisplayBackend& backend = Backend();
    if (contents.text) backend.ExportClipboardText(*contents.text);
    if (contents.image) backend.ExportClipboardImage(*contents.image);
}

}  // namespace platform::user::clipboard
