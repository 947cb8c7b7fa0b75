// The saved form of one rich-text control's state in a class-library
// archive: the marker string, a 32-bit byte count, then the compound-file
// image into which the control saved itself through its persistent-storage
// interface.  The image's streams are the control's own; nothing here looks
// inside them.
#pragma once
#include <afx.h>

struct IUnknown;

class AFX_EXT_CLASS CEditorState {
public:
    // The string that opens every saved form.
    static const char kMarker[];

    // Writes the control's state to a storing archive.
    static void Store(IUnknown* control, CArchive& ar);
    // Reads a saved form from a loading archive into the control.  A marker
    // that differs leaves the archive just after it and reads nothing more;
    // an archive that ends inside the image raises the end-of-file archive
    // exception; an image the control cannot load leaves the control as it
    // was.
    static void Load(IUnknown* control, CArchive& ar);
};
