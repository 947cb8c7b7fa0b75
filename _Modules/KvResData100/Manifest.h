// The side-by-side manifest embedded in a program or library file: the
// runtime assemblies it depends on, and the check that each runtime it
// names is the one the system is built against.
#pragma once
#include <XTPPropExchange.h>
#include <afxcoll.h>

// One dependent assembly: the attributes of its assemblyIdentity element.
class AFX_EXT_CLASS CDependentAssembly : public CObject {
public:
    enum FIELD { type = 0, name, version, processorArchitecture, publicKeyToken, fieldCount };

    CDependentAssembly();
    ~CDependentAssembly() override;

    // Loading only: reads the five attributes; missing ones read empty.
    void DoPropExchange(CXTPPropExchange* pPX);
    CString GetField(FIELD field) const;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

private:
    CString m_fields[fieldCount];
};

// The dependencies read from a file's manifest, in document order.
class AFX_EXT_CLASS CManifest : public CXTPPropExchangeXMLNode {
public:
    CManifest();
    ~CManifest() override;

    // Loads the file as an image resource and reads its manifest: resource
    // id 2 for a library (a name ending in DLL or OCX, in any case), 1 for
    // a program.  0 when the file does not load or has no readable manifest.
    int Load(const char* pszPath);
    // Reads the manifest resource of a loaded module (id 2 for a library,
    // 1 for a program).  0 when it is missing, empty or not well-formed.
    int Load(HINSTANCE hModule, int bLibrary);

    BOOL OnBeforeExchange() override;

    int GetCount() const { return static_cast<int>(m_assemblies.GetCount()); }
    const CDependentAssembly* GetAt(int index) const;

protected:
    // Loading into an empty list only: every dependentAssembly of every
    // dependency of the root.
    void DoPropExchange(CXTPPropExchange* pPX);

private:
    CPtrList m_assemblies;
};

// The check of a file's runtime dependencies.
class AFX_EXT_CLASS CManifestValidator : public CObject {
public:
    CManifestValidator();
    ~CManifestValidator() override;

    // Checks nothing and reports nothing.
    void ValidateExeOrDLL(const char* pszPath);

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

protected:
    // Nonzero when the file's manifest reads and every runtime assembly of
    // the expected family it names has the expected version, processor and
    // publisher key.
    int IsValid(const char* pszPath);
};
