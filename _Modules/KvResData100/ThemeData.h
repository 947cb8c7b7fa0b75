// The catalogue of the theme libraries in the installation's themes
// folder: their themes numbered with one running index, each with a name,
// a model document and pictures in two variants.
#pragma once
#include <uisupport/Library2.h>
#include <uisupport/WindowsResource.h>

#include <afxcoll.h>

class AFX_EXT_CLASS CThemeData : public CObject {
public:
    // The catalogue, built on first use.
    static CThemeData& GetThemeData();
    ~CThemeData() override;

    unsigned GetThemeCount();
    // "Theme n", counting from 1.
    CString GetThemeName(unsigned index);
    // The theme's model document; 0, with the reference unchanged, for an
    // index beyond the themes or a resource that does not load.
    int GetThemeModelResource(unsigned index, CWindowsResource* pResource);
    // The theme's picture: the first variant when `first` is nonzero or
    // the libraries carry no second one, else the second.
    int GetThemeJpegResource(unsigned index, CWindowsResource* pResource, int first);

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

protected:
    // Loads every "*.dll" of the themes folder, in file-name order.
    CThemeData();

    // The consecutive model documents from the first id.
    unsigned GetThemeCount(CLibrary2* pLibrary);
    unsigned GetThemeListResourceID() const { return 3100; }
    // The picture types follow the edition switch.
    unsigned GetThemeImageResourceType(int first);
    int GetThemeResource(unsigned index, unsigned type, CWindowsResource* pResource);
    // By the modules' full file names, ignoring case; equal names keep
    // their order.
    void SortThemes();

    int m_bSecondImage;
    CObArray m_libraries;  // owned CLibrary2 objects
};
