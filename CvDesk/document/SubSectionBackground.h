// The items of a background: the two background texts (top and bottom)
// and the pictures placed on pages, with their records.
#pragma once
#include <MultiFmtImage.h>

#include "SubSection.h"

class CSubSectionBackground : public CSubSection {
    DECLARE_DYNAMIC(CSubSectionBackground)
public:
    enum ROLE { ROLE_TOP_TEXT = 0, ROLE_BOTTOM_TEXT = 1, ROLE_PICTURE = 2 };
    int GetRole() const { return m_nRole; }

protected:
    CSubSectionBackground(CSection* pSection, int role);
    int m_nRole;
};

class CSubSectionSuperText : public CSubSectionBackground {
    DECLARE_DYNAMIC(CSubSectionSuperText)
public:
    CSubSectionSuperText(CSection* pSection, int role);
    // Shown while the background's text is switched on and it has text.
    int IsShown() const override;
    // A bag {0: 2, 1: alignment, 2: role}, then the fields.
    void Serialize(CArchive& ar) override;
    int GetAlignment() const { return m_nAlignment; }
    void ClearText() { SetFieldText(0, ""); }

protected:
    int m_nAlignment = 0;
};

class CSubSectionImage : public CSubSectionBackground {
    DECLARE_DYNAMIC(CSubSectionImage)
public:
    CSubSectionImage(CSection* pSection, int page);
    // Shown while pictures are a feature of the product.
    int IsShown() const override;
    // A bag {0: 2, 1: page, 2-5: rectangle}, the fields, then the picture.
    void Serialize(CArchive& ar) override;
    // A repeat copy of the other picture: picture and field texts.
    void CopyFrom(const CSubSection& other) override;

    int GetPage() const { return m_nPage; }
    const CRect& GetPlacedRect() const { return m_rcPlaced; }
    CMultiFmtImage& GetImage() { return m_image; }
    void SetImage(const CMultiFmtImage& image) { m_image = image; }
    int IsMarkedForRemoval() const { return m_bMarkedForRemoval; }
    void SetMarkedForRemoval(int bMark) { m_bMarkedForRemoval = bMark; }
    int IsRepeatCopy() const { return m_bRepeatCopy; }
    void SetRepeatCopy(int bCopy) { m_bRepeatCopy = bCopy; }

protected:
    CMultiFmtImage m_image;
    int m_bMarkedForRemoval = 0;
    int m_bRepeatCopy = 0;
    // The page the picture belongs to and where it was placed on it.
    int m_nPage;
    CRect m_rcPlaced;
};
