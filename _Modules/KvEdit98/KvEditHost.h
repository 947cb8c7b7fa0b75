// CKvEditHost: what the editor library asks the program for, that it cannot
// know itself.  The program implements it and registers one host through
// CKvEdit98::SetHost before the first editor is made; the library never
// frees it.
#pragma once
#include <afxwin.h>
#include <Variant.h>

class AFX_EXT_CLASS CKvEditHost : public CObject {
public:
    // The ruler's units.
    enum iMeasure : int {
        measureCentimetres = 0,
        measureInches = 1,
    };
    // The optional features an editor offers only when the host allows them.
    enum FEATURE : int {
        featureColor = 0,      // colour submenu and the font dialog's colour choice
        featureBullet = 1,     // bullet submenu
        featurePicture = 2,    // insert picture
        featureThesaurus = 3,  // thesaurus word, dialog and synonyms
    };

    // The palette the editors select and realise.
    virtual CPalette* GetPalete() = 0;
    virtual iMeasure GetMeasurements() const = 0;
    // The device context text is measured against: the printer's while the
    // view shows the printed layout, else the display's.
    virtual HDC GetPrinterStateViewAsDC() = 0;
    // Nonzero when the editor windows are to support accessibility.
    virtual int EnableActiveAccessibility() = 0;
    // The name completed with the folder of the file type; check asks that
    // the file exist.
    virtual CString CompleteFilePath(const char* name, CVariant::fileType type, int check) = 0;
    // Nonzero when the feature is available.
    virtual int IsFeatureEnabled(FEATURE feature) = 0;

protected:
    CKvEditHost();
    ~CKvEditHost() override;
};
