/*
 * Builds the text and picture items of a page background and moves them to and from the document
 * file. The constructors do the field setup themselves, with the text or picture name in field 0
 * and a mark in field 1. Each record is a bag of numbered values followed by the fields, and a
 * picture adds its image at the end. The archive is a plain stream, so storing and loading must
 * keep the same order.
 */
#include "SubSectionBackground.h"

#include <KvMapWordToThings.h>
#include <Variant.h>

#include "Background.h"

IMPLEMENT_DYNAMIC(CSubSectionBackground, CSubSection)
IMPLEMENT_DYNAMIC(CSubSectionSuperText, CSubSectionBackground)
IMPLEMENT_DYNAMIC(CSubSectionImage, CSubSectionBackground)

namespace {
constexpr int kBackgroundItemVersion = 2;
}

CSubSectionBackground::CSubSectionBackground(CSection* pSection, int role) : m_nRole(role) {
    CSubSection::Init(pSection);
}

CSubSectionSuperText::CSubSectionSuperText(CSection* pSection, int role) : CSubSectionBackground(pSection, role) {
    AddRTF(0, CXFontTable::FC_SUPERTEXT);
    auto* pMark = new CSubSectionFieldASCII;
    m_fields.Add(1, pMark);
    pMark->Set("A");
}

// A null section, or one that is not a CBackground, makes the cast fail, and the text counts as
// hidden.
int CSubSectionSuperText::IsShown() const {
    auto* pBackground = dynamic_cast<CBackground*>(GetSection());
    return pBackground && pBackground->GetSuperText().IsOn() && !IsEmpty() ? 1 : 0;
}

void CSubSectionSuperText::Serialize(CArchive& ar) {
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, kBackgroundItemVersion);
        map.SetAt((WORD)1, m_nAlignment);
        map.SetAt((WORD)2, m_nRole);
        map.Serialize(ar);
        m_fields.Serialize(ar);
        return;
    }
    map.Serialize(ar);
    map.Lookup((WORD)1, m_nAlignment);
    map.Lookup((WORD)2, m_nRole);
    m_fields.Serialize(ar);
}

CSubSectionImage::CSubSectionImage(CSection* pSection, int page)
    : CSubSectionBackground(pSection, ROLE_PICTURE), m_nPage(page), m_rcPlaced(0, 0, 0, 0) {
    m_fields.Add(0, new CSubSectionFieldASCII);
    auto* pMark = new CSubSectionFieldASCII;
    m_fields.Add(1, pMark);
    pMark->Set("A");
}

int CSubSectionImage::IsShown() const { return CVariant::IsFeatureEnabled(CVariant::featureImages) ? 1 : 0; }

void CSubSectionImage::Serialize(CArchive& ar) {
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, kBackgroundItemVersion);
        map.SetAt((WORD)1, m_nPage);
        map.SetAt((WORD)2, (int)m_rcPlaced.left);
        map.SetAt((WORD)3, (int)m_rcPlaced.top);
        map.SetAt((WORD)4, (int)m_rcPlaced.right);
        map.SetAt((WORD)5, (int)m_rcPlaced.bottom);
        map.Serialize(ar);
        m_fields.Serialize(ar);
        m_image.Serialize(ar);
        return;
    }
    map.Serialize(ar);
    // Starts from 0 so that a bag without key 1 does not keep the page given to the constructor.
    m_nPage = 0;
    map.Lookup((WORD)1, m_nPage);
    // Edges absent from the bag stay 0: with only left 10 and top 20 stored, the result is (10,
    // 20, 0, 0).
    CRect rect(0, 0, 0, 0);
    int value = 0;
    if (map.Lookup((WORD)2, value)) rect.left = value;
    if (map.Lookup((WORD)3, value)) rect.top = value;
    if (map.Lookup((WORD)4, value)) rect.right = value;
    if (map.Lookup((WORD)5, value)) rect.bottom = value;
    m_rcPlaced = rect;
    m_fields.Serialize(ar);
    m_image.Serialize(ar);
    // Names of pictures once repeated on the first pages carried the page.
    CString name = GetFieldText(0);
    // Every match is cut, so "logo (On Page 2)" loads as "logo", while "(On Page 4)" would stay.
    for (int d = 1; d <= 3; ++d) {
        CString suffix;
        suffix.Format(" (On Page %d)", d);
        name.Replace(suffix, "");
    }
    SetFieldText(0, name);
}

// The page and the removal mark stay this item's own, and the repeat flag is set even when the
// other item is no picture.
void CSubSectionImage::CopyFrom(const CSubSection& other) {
    m_bRepeatCopy = 1;
    if (auto* pOther = dynamic_cast<const CSubSectionImage*>(&other)) {
        m_image = pOther->m_image;
        m_rcPlaced = pOther->m_rcPlaced;
    }
    for (int i = 0; i < other.GetFields().GetSize(); ++i) SetFieldText(i, other.GetFieldText(i));
}
