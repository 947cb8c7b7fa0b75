// CTemplateMap: the process-wide table that finds a document template by a
// fixed tag, and the answer to which document is active.  The templates
// belong to the document manager (tag 8 to the internet module); the map
// never deletes them.
#pragma once
#include <afxtempl.h>
#include <afxwin.h>

class CDocTemplate;
class CDocument;

class AFX_EXT_CLASS CTemplateMap : public CObject {
public:
    enum templateTag : int {
        tagResume = 0,
        tagLetter = 1,
        tagJobApp = 2,       // only when feature 44 is on
        tagContacts = 3,
        tagUnused4 = 4,
        tagInterview = 5,    // only when feature 0 is on
        tagSalary = 6,       // only when feature 0 is on
        tagEnvelope = 7,     // only when feature 20 is on
        tagInternet = 8,     // the optional internet module's document
    };

    static CTemplateMap& GetTemplateMap();

    // A later Add of the same tag replaces the earlier template.
    void Add(templateTag tag, CDocTemplate* pTemplate);
    // The int argument has no effect.
    CDocTemplate* Get(templateTag tag, int unused = 0);
    CDocTemplate* GetActiveTemplate();
    BOOL IsActive(templateTag tag);
    static CDocument* GetActiveDocument();

    ~CTemplateMap() override;

protected:
    CTemplateMap();

private:
    CMap<templateTag, templateTag, CDocTemplate*, CDocTemplate*> m_map;
};
