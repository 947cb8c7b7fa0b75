/*
 * Holds a background's border, texts and pictures and moves them to and from an archive. The texts
 * and pictures are items of the owner's subsection list; the border, text and picture helpers keep
 * just switches and numbers, or nothing, and reach that list through the owner pointer. Each
 * switch has a stored value, which saving uses, and a shown value, which also needs the product
 * feature. Serialize first passes the settings through a keyed map, then, for a page background
 * alone, handles the section data and the items, in the same order both ways.
 */
#include "Background.h"

#include <KvMapWordToThings.h>
#include <Variant.h>

#include <vector>

#include "SubSectionBackground.h"

IMPLEMENT_DYNAMIC(CBgndBorder, CCmdTarget)
IMPLEMENT_DYNAMIC(CBgndSuperText, CCmdTarget)
IMPLEMENT_DYNAMIC(CBgndImages, CCmdTarget)
IMPLEMENT_DYNAMIC(CBackground, CSection)

namespace {

constexpr int kSettingsVersion = 2;
enum ITEM_KIND : int { KIND_TOP_TEXT = 0, KIND_BOTTOM_TEXT = 1, KIND_PICTURE = 2 };

// The pictures are collected before the first call, so the callback may delete the one it is given
// without upsetting a walk over the list. It must not delete another picture, because that pointer
// may still be waiting its turn.
template <class Fn>
void ForEachPicture(CSubSectionList& items, Fn&& fn) {
    std::vector<CSubSectionImage*> pictures;
    for (POSITION pos = items.GetHeadPosition(); pos;)
        if (auto* pImage = dynamic_cast<CSubSectionImage*>(items.GetNext(pos))) pictures.push_back(pImage);
    for (CSubSectionImage* pImage : pictures) fn(pImage);
}

}  // namespace

// ---- CBgndBorder ----------------------------------------------------------

CBgndBorder::CBgndBorder(CBackground* pOwner, BOOL bPage) : m_bPage(bPage), m_pOwner(pOwner) {}

BOOL CBgndBorder::IsOn() const { return m_bOn && CVariant::IsFeatureEnabled(CVariant::featureBorders); }

// Works on a copy, so blackening both colours for display leaves the stored ones intact for
// saving.
CBorderStyle CBgndBorder::GetShownStyle() const {
    CBorderStyle style = m_style;
    if (!CVariant::IsFeatureEnabled(CVariant::featureColor)) {
        style.SetColorOutside(RGB(0, 0, 0));
        style.SetColorInside(RGB(0, 0, 0));
    }
    return style;
}

// The page flag comes over together with the switch and style; the owner pointer is the one member
// left alone, since it ties this border to its own background.
void CBgndBorder::CopyFrom(const CBgndBorder& other) {
    m_bPage = other.m_bPage;
    m_bOn = other.m_bOn;
    m_style = other.m_style;
}

// ---- CBgndSuperText -------------------------------------------------------

CBgndSuperText::CBgndSuperText(CBackground* pOwner) : m_pOwner(pOwner) {}

BOOL CBgndSuperText::IsOn() const { return m_bOn && CVariant::IsFeatureEnabled(CVariant::featureSupertext); }

// The index is a position in the owner's whole item list, not a count of texts. The cast gives
// null when the item there is of another type, so callers must test the result.
CSubSectionSuperText* CBgndSuperText::GetText(int index) const {
    return dynamic_cast<CSubSectionSuperText*>(m_pOwner->GetSubSectionList().GetItem(index));
}

CSubSectionSuperText* CBgndSuperText::GetFirstText() const { return GetText(0); }
CSubSectionSuperText* CBgndSuperText::GetSecondText() const { return GetText(1); }

BOOL CBgndSuperText::HasText() const {
    if (!IsOn()) return FALSE;
    const CSubSectionList& items = m_pOwner->GetSubSectionList();
    for (POSITION pos = items.GetHeadPosition(); pos;)
        if (dynamic_cast<CSubSectionSuperText*>(items.GetNext(pos))) return TRUE;
    return FALSE;
}

// A text that is missing counts as empty, and one filled text is enough to keep the switch on.
// When the feature is absent IsOn is false and the method leaves early, so the stored switch
// survives for a product that has the feature.
void CBgndSuperText::SwitchOffWhenEmpty() {
    if (!IsOn()) return;
    const CSubSectionSuperText* pFirst = GetFirstText();
    const CSubSectionSuperText* pSecond = GetSecondText();
    const BOOL firstEmpty = !pFirst || pFirst->GetFieldText(0).IsEmpty();
    const BOOL secondEmpty = !pSecond || pSecond->GetFieldText(0).IsEmpty();
    if (firstEmpty && secondEmpty) m_bOn = 0;
}

// ---- CBgndImages ------------------------------------------------------------

void CBgndImages::DeleteAll() {
    ForEachPicture(m_pOwner->GetSubSectionList(), [](CSubSectionImage* p) { delete p; });
}

BOOL CBgndImages::HasImages() const {
    BOOL found = FALSE;
    ForEachPicture(m_pOwner->GetSubSectionList(), [&](CSubSectionImage* p) { found = found || p->IsShown(); });
    return found;
}

void CBgndImages::DeleteMarked() {
    ForEachPicture(m_pOwner->GetSubSectionList(), [](CSubSectionImage* p) {
        if (p->IsMarkedForRemoval()) delete p;
    });
}

void CBgndImages::DeleteRepeatCopies() {
    ForEachPicture(m_pOwner->GetSubSectionList(), [](CSubSectionImage* p) {
        p->SetMarkedForRemoval(0);
        if (p->IsRepeatCopy()) delete p;
    });
}

// ---- CBackground --------------------------------------------------------------

CBackground::CBackground(CVtDoc* pDoc, BOOL bPage) : m_superText(this), m_images(this), m_border(this, bPage) {
    Init(pDoc, ST_PAGE);
    // The order matters: the top text must be item 0 and the bottom text item 1, because
    // GetFirstText and GetSecondText find them by position.
    m_subSections.AddTail(new CSubSectionSuperText(this, KIND_TOP_TEXT));
    m_subSections.AddTail(new CSubSectionSuperText(this, KIND_BOTTOM_TEXT));
}

CBackground::~CBackground() = default;

// Uses a fixed block of eleven keys from b: with b = 100 the keys are 100 to 110 and the result is
// 111, where a following block can start. The result is the same when both switches are off and
// the version alone was written, so later blocks never shift.
WORD CBackground::ExchangeSettings(CKvMapWordToThings& map, WORD b, BOOL bStoring, int& version) {
    CBorderStyle& style = m_border.GetStyle();
    if (bStoring) {
        version = kSettingsVersion;
        map.SetAt(b, kSettingsVersion);
        // Stored switches decide, so that content a feature hides is kept.
        if (m_border.GetStoredOn() || m_superText.GetStoredOn()) {
            map.SetAt((WORD)(b + 1), m_border.GetStoredOn());
            map.SetAt((WORD)(b + 2), (int)style.GetShadow());
            map.SetAt((WORD)(b + 3), (int)style.GetLineStyle());
            map.SetAt((WORD)(b + 4), style.GetFromMargin());
            map.SetAt((WORD)(b + 5), (int)style.GetColorOutside());
            map.SetAt((WORD)(b + 6), (int)style.GetColorInside());
            map.SetAt((WORD)(b + 7), m_superText.GetOverlap());
            map.SetAt((WORD)(b + 8), (int)style.GetVisibleSegments());
            map.SetAt((WORD)(b + 9), m_superText.GetFromMargin());
            map.SetAt((WORD)(b + 10), m_superText.GetStoredOn());
        }
        return (WORD)(b + 11);
    }
    // A map without a version key reads as version 1, which makes Serialize stop after the
    // settings.
    version = 1;
    map.Lookup(b, version);
    int value = 0;
    if (map.Lookup((WORD)(b + 1), value)) m_border.SetOn(value != 0);
    // The shadow is set even when its key is missing, and then becomes 0. The other settings keep
    // their present value when their key is absent, so the reset of value before this lookup is
    // needed: it still holds the border switch.
    value = 0;
    map.Lookup((WORD)(b + 2), value);
    style.SetShadow(value);
    if (map.Lookup((WORD)(b + 3), value)) style.SetLineStyle((CBorderStyle::LINE_STYLE)value);
    if (map.Lookup((WORD)(b + 4), value)) style.SetFromMargin(value);
    if (map.Lookup((WORD)(b + 5), value)) style.SetColorOutside((COLORREF)value);
    if (map.Lookup((WORD)(b + 6), value)) style.SetColorInside((COLORREF)value);
    if (map.Lookup((WORD)(b + 7), value)) m_superText.SetOverlap(value);
    if (map.Lookup((WORD)(b + 8), value)) style.SetVisibleSegments((CBorderStyle::VISIBLE_SEGMENTS)value);
    if (map.Lookup((WORD)(b + 9), value)) m_superText.SetOption(value);
    if (map.Lookup((WORD)(b + 10), value)) m_superText.SetOn(value != 0);
    return (WORD)(b + 11);
}

void CBackground::Serialize(CArchive& ar) {
    const BOOL bPage = m_border.IsPageBorder();
    CKvMapWordToThings settings;
    int version = 0;
    if (ar.IsStoring()) {
        ExchangeSettings(settings, 0, TRUE, version);
        settings.Serialize(ar);
        // A section's own background ends its record here; the reading branch must stop at the
        // same point or the archive would get out of step.
        if (!bPage) return;
        SerializeData(ar);
        ar << (DWORD)m_subSections.GetCount();
        for (POSITION pos = m_subSections.GetHeadPosition(); pos;) {
            CSubSection* pItem = m_subSections.GetNext(pos);
            const auto* pBackgroundItem = dynamic_cast<const CSubSectionBackground*>(pItem);
            const int role = pBackgroundItem ? pBackgroundItem->GetRole() : KIND_PICTURE;
            ar << (DWORD)(dynamic_cast<const CSubSectionImage*>(pItem) ? KIND_PICTURE : role);
            pItem->Serialize(ar);
        }
        return;
    }
    settings.Serialize(ar);
    ExchangeSettings(settings, 0, FALSE, version);
    if (!bPage || version != kSettingsVersion) return;
    SerializeData(ar);
    DWORD count = 0;
    ar >> count;
    // A kind and at least an item's bag and field list per item.
    ar.EnsureReadable(count, 16);
    for (DWORD i = 0; i < count; ++i) {
        DWORD kind = 0;
        ar >> kind;
        // Items already present are filled in place, and the kind is used just to create missing
        // ones. On a fresh page background with a count of 3, records 0 and 1 go into the two
        // texts the constructor made, and record 2 creates a new item of its kind.
        CSubSection* pItem = m_subSections.GetItem((int)i);
        if (!pItem) {
            switch (kind) {
                case KIND_TOP_TEXT:
                case KIND_BOTTOM_TEXT: pItem = new CSubSectionSuperText(this, (int)kind); break;
                case KIND_PICTURE: pItem = new CSubSectionImage(this, 0); break;
                // An item of a kind this program does not know has no length
                // to skip it by.
                default: AfxThrowArchiveException(CArchiveException::badClass);
            }
            m_subSections.AddTail(pItem);
        }
        pItem->Serialize(ar);
    }
}

void CBackground::CopyFrom(const CBackground& other) {
    m_superText.m_bOn = other.m_superText.m_bOn;
    m_superText.m_nFromMargin = other.m_superText.m_nFromMargin;
    m_superText.m_nOverlap = other.m_superText.m_nOverlap;
    // This must be tested before the border is copied below, because that copy overwrites the page
    // flag. For a section's own background the text switch and distances are copied, but not the
    // words.
    if (m_border.IsPageBorder()) {
        for (int i = 0; i < 2; ++i) {
            CSubSectionSuperText* pMine = m_superText.GetText(i);
            const CSubSectionSuperText* pOther = other.m_superText.GetText(i);
            if (pMine && pOther) pMine->SetFieldText(0, pOther->GetFieldText(0));
        }
    }
    m_border.CopyFrom(other.m_border);
}
