// The page background (section type 27): border, background texts and
// pictures, with their settings and record.  The document owns one as its
// page background; every ordinary section owns one whose border frames
// that section.  A feature the product lacks hides its part of the
// background; the stored content is kept and saved back unchanged.
#pragma once
#include <BorderStyle.h>

#include "Section.h"

class CBackground;
class CKvMapWordToThings;
class CSubSectionImage;
class CSubSectionSuperText;

class CBgndBorder : public CCmdTarget {
    DECLARE_DYNAMIC(CBgndBorder)
public:
    CBgndBorder(CBackground* pOwner, BOOL bPage);
    // Switched on and borders are a feature of the product.
    BOOL IsOn() const;
    // The stored switch, whatever the features.
    BOOL GetStoredOn() const { return m_bOn; }
    void SetOn(BOOL bOn) { m_bOn = bOn ? 1 : 0; }
    BOOL IsPageBorder() const { return m_bPage; }
    // The border as stored.
    CBorderStyle& GetStyle() { return m_style; }
    const CBorderStyle& GetStyle() const { return m_style; }
    // The border as drawn: black lines when colours are not a feature.
    CBorderStyle GetShownStyle() const;
    void CopyFrom(const CBgndBorder& other);

protected:
    CBorderStyle m_style;
    BOOL m_bPage;
    CBackground* m_pOwner;
    int m_bOn = 0;
};

class CBgndSuperText : public CCmdTarget {
    DECLARE_DYNAMIC(CBgndSuperText)
public:
    enum { NO_OVERLAP = -1000 };
    explicit CBgndSuperText(CBackground* pOwner);
    // Switched on and background text is a feature of the product.
    BOOL IsOn() const;
    BOOL GetStoredOn() const { return m_bOn; }
    void SetOn(BOOL bOn) { m_bOn = bOn ? 1 : 0; }
    int GetFromMargin() const { return m_nFromMargin; }
    void SetOption(int nFromMargin) { m_nFromMargin = nFromMargin; }
    int GetOverlap() const { return m_nOverlap; }
    void SetOverlap(int nOverlap) { m_nOverlap = nOverlap; }
    CSubSectionSuperText* GetFirstText() const;
    CSubSectionSuperText* GetSecondText() const;
    // On, and the owner holds a background text.
    BOOL HasText() const;
    // Off when both texts are empty.
    void SwitchOffWhenEmpty();

protected:
    friend class CBackground;
    CSubSectionSuperText* GetText(int index) const;

    CBackground* m_pOwner;
    int m_bOn = 0;
    int m_nFromMargin = 5;
    int m_nOverlap = NO_OVERLAP;
};

class CBgndImages : public CCmdTarget {
    DECLARE_DYNAMIC(CBgndImages)
public:
    explicit CBgndImages(CBackground* pOwner) : m_pOwner(pOwner) {}
    void DeleteAll();
    // Pictures are shown and the owner holds one.
    BOOL HasImages() const;
    void DeleteMarked();
    // Clears every removal mark and deletes every repeat copy.
    void DeleteRepeatCopies();

protected:
    CBackground* m_pOwner;
};

class CBackground : public CSection {
    DECLARE_DYNAMIC(CBackground)
public:
    // bPage: the document's page background, else a section's own.
    CBackground(CVtDoc* pDoc, BOOL bPage);
    ~CBackground() override;

    int GetBulletFieldIndex() const override { return -1; }
    int SupportsSectionUndo() const override { return 0; }

    // The settings under keys base..base+10; returns base + 11.
    WORD ExchangeSettings(CKvMapWordToThings& map, WORD base, BOOL bStoring, int& version);
    // The page background record: settings, then (page background only)
    // the section data and the items by kind.
    void Serialize(CArchive& ar) override;
    // Background text and border settings.
    void CopyFrom(const CBackground& other);

    CBgndSuperText& GetSuperText() { return m_superText; }
    const CBgndSuperText& GetSuperText() const { return m_superText; }
    CBgndImages& GetImages() { return m_images; }
    CBgndBorder& GetBorder() { return m_border; }
    const CBgndBorder& GetBorder() const { return m_border; }

protected:
    CBgndSuperText m_superText;
    CBgndImages m_images;
    CBgndBorder m_border;
};
