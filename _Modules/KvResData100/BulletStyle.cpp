// The bullet style: predefined bullets, RTF, drawing, the chooser and the
// saved form with the translation of older files' bullets.
#include "BulletStyle.h"

#include <CharFormatEx98.h>
#include <KvCharFormat2.h>
#include <KvEdit98.h>
#include <KvEditHost.h>
#include <RTFEngine.h>
#include <RichQlt.h>
#include <SymbolDlg.h>
#include <richedit.h>
#include <uisupport/SaveDC.h>

#include "KvMapWordToThings.h"
#include "ModelStrings.h"
#include "resource.h"

namespace {

struct PredefinedBullet {
    const char* typeface;
    unsigned char character;
};

const PredefinedBullet kPredefinedBullets[CBulletStyle::PREDEFINED_COUNT] = {
    {"Wingdings", 0x9F}, {"Wingdings", 0x6C}, {"Wingdings", 0x77}, {"Wingdings", 0x75}, {"Wingdings", 0xA7},
    {"Wingdings", 0x6E}, {"Symbol", 0xB0},    {"Wingdings", 0x6D}, {"Symbol", 0xE0},    {"Symbol", 0xE0},
    {"Wingdings", 0xFA}, {"Wingdings", 0xA8}, {"Symbol", 0x2A},    {"Symbol", 0x2D},    {"Symbol", 0x6F},
};

constexpr const char kLegacyBulletTypeface[] = "Varmel Bullets";
constexpr int kPostLegacyStyle = -1;

constexpr WORD kBulletKeyVersion = 0;
constexpr WORD kBulletKeyStyle = 1;
constexpr WORD kBulletKeyTypeface = 2;
constexpr WORD kBulletKeyChar = 3;
constexpr int kBulletVersion = 1;

// Where the oldest format kept its numbered bullet style.
constexpr size_t kOldBulletStyleOffset = 564;

// Bullets are drawn and stored in 11 points.
constexpr int kBulletHeightTwips = 220;

bool IsPredefined(int value) {
    return value >= CBulletStyle::PREDEFINED_FIRST && value <= CBulletStyle::PREDEFINED_LAST;
}

}  // namespace

// ---- CBulletStyle

CBulletStyle::CBulletStyle() : m_chBullet(0) { SetPredefined(0); }

CBulletStyle::CBulletStyle(const CBulletStyle& other)
    : m_strTypeface(other.m_strTypeface), m_chBullet(other.m_chBullet) {}

CBulletStyle& CBulletStyle::operator=(const CBulletStyle& other) {
    m_strTypeface = other.m_strTypeface;
    m_chBullet = other.m_chBullet;
    return *this;
}

CBulletStyle::~CBulletStyle() = default;

// Face names name the same font in any letter case, and the editor hands
// back the faces of RTF it read in capitals.
BOOL CBulletStyle::operator==(const CBulletStyle& other) const {
    return m_strTypeface.CompareNoCase(other.m_strTypeface) == 0 && m_chBullet == other.m_chBullet;
}

const char* CBulletStyle::GetPredefinedTypeFace(int predefined) {
    return IsPredefined(predefined) ? kPredefinedBullets[predefined].typeface : "";
}

char CBulletStyle::GetPredefinedChar(int predefined) {
    return IsPredefined(predefined) ? (char)kPredefinedBullets[predefined].character : 0;
}

void CBulletStyle::SetPredefined(int predefined) {
    if (!IsPredefined(predefined)) return;
    m_strTypeface = kPredefinedBullets[predefined].typeface;
    m_chBullet = (char)kPredefinedBullets[predefined].character;
}

void CBulletStyle::Set(const char* typeface, char character) {
    if (CBulletLegacyConversion::IsLegacyBulletTypeface(typeface)) {
        SetPredefined(CBulletLegacyConversion::TranslateLegacy(kPostLegacyStyle, typeface, character));
        return;
    }
    m_strTypeface = typeface ? typeface : "";
    m_chBullet = character;
}

CString CBulletStyle::GetBulletAsRTF() const {
    CKvCharFormat2 cf;
    cf.SetFaceName(CTriStateString(m_strTypeface));
    cf.SetCharSet(CTriStateInt(SYMBOL_CHARSET));
    cf.SetHeight(CTriStateInt(kBulletHeightTwips));
    CRTFEngine engine(IRichTextEditor::FLAGS_PLAIN_SELTYPE);
    const char text[2] = {m_chBullet, 0};
    engine.Get().SetASCII(text, cf, CCharRange::rangeAll);
    return engine.Get().GetRTF(CCharRange::rangeAll);
}

void CBulletStyle::SetBulletFromRTF(const char* rtf) {
    if (!IRichTextEditor::IsRTF(rtf)) return;
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(rtf);
    qlt.SetSel(0, -1);
    CCharFormatEx98 cf;
    cf.Init();
    cf.SetMask(CFM_FACE);
    cf.GetCharFormatEx(&qlt);
    const CString text = qlt.GetSelText();
    if (text.GetLength() != 1) return;
    const CTriStateString face = cf.GetFaceName();
    Set(face.GetString(), text[0]);
}

CSize CBulletStyle::DrawBullet(CDC* pDC, CPoint position, BOOL bDraw) const {
    kvuilib100::CSaveDC saved(pDC);
    TEXTMETRICA metrics = {};
    pDC->GetTextMetrics(&metrics);
    LOGFONTA lf = {};
    lf.lfHeight = metrics.tmInternalLeading - metrics.tmHeight;
    lf.lfCharSet = SYMBOL_CHARSET;
    lstrcpynA(lf.lfFaceName, m_strTypeface, LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* previous = pDC->SelectObject(&font);
    const char text[1] = {m_chBullet};
    if (bDraw) {
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->TextOut(position.x, position.y, text, 1);
    }
    SIZE size = {};
    ::GetTextExtentPoint32A(pDC->GetSafeHdc(), text, 1, &size);
    pDC->SelectObject(previous);
    return CSize(size);
}

int CBulletStyle::DoModal() {
    const CString title = LoadModelString(IDS_BULLET_TITLE);
    CDC* pDC = CDC::FromHandle(CKvEdit98::GetHost().GetPrinterStateViewAsDC());
    CSymbolDlg dialog(pDC, title, AfxGetMainWnd());
    CSymbolDlg::SYMBOL symbol;
    symbol.strFaceName = m_strTypeface;
    symbol.cChar = m_chBullet;
    symbol.nCharSet = SYMBOL_CHARSET;
    dialog.Set(symbol);
    const int result = (int)dialog.DoModal();
    if (result == IDOK) {
        dialog.Get(&symbol);
        m_strTypeface = symbol.strFaceName;
        m_chBullet = symbol.cChar;
    }
    return result;
}

void CBulletStyle::ReadVersion1(const RECORDFORMAT* record) {
    if (!record) return;
    const BYTE* p = reinterpret_cast<const BYTE*>(record) + kOldBulletStyleOffset;
    const WORD style = (WORD)(p[0] | (p[1] << 8));
    SetPredefined(CBulletLegacyConversion::TranslateLegacy(style, "", 0));
}

void CBulletStyle::Serialize(CArchive& ar) {
    CKvMapWordToThings bag;
    if (ar.IsStoring()) {
        bag.SetAt(kBulletKeyVersion, kBulletVersion);
        bag.SetAt(kBulletKeyStyle, CBulletLegacyConversion::GetPostLegacyBulletStyle());
        bag.SetAt(kBulletKeyTypeface, m_strTypeface);
        bag.SetAt(kBulletKeyChar, m_chBullet);
        bag.Serialize(ar);
        return;
    }
    bag.Serialize(ar);
    int version = 0;
    if (!bag.Lookup(kBulletKeyVersion, version) || version != kBulletVersion)
        AfxThrowArchiveException(CArchiveException::genericException);
    CString typeface;
    bag.Lookup(kBulletKeyTypeface, typeface);
    char character = 0;
    bag.Lookup(kBulletKeyChar, character);
    int style = kPostLegacyStyle;
    bag.Lookup(kBulletKeyStyle, style);
    if (CBulletLegacyConversion::RequiresLegacyTranslation(style, typeface))
        SetPredefined(CBulletLegacyConversion::TranslateLegacy(style, typeface, character));
    else
        Set(typeface, character);
}

// ---- CBulletLegacyConversion

BOOL CBulletLegacyConversion::IsLegacyBulletTypeface(const char* typeface) {
    return typeface && CString(typeface).CompareNoCase(kLegacyBulletTypeface) == 0;
}

int CBulletLegacyConversion::GetPostLegacyBulletStyle() { return kPostLegacyStyle; }

BOOL CBulletLegacyConversion::IsLegacyBulletStyle(int style) { return style != kPostLegacyStyle; }

int CBulletLegacyConversion::TranslateLegacyBulletsTypeface(char character) {
    const int n = (unsigned char)character - 'A';
    return IsPredefined(n) ? n : 0;
}

int CBulletLegacyConversion::TranslateLegacyBulletStyle(int style) { return IsPredefined(style) ? style : 0; }

BOOL CBulletLegacyConversion::RequiresLegacyTranslation(int style, const char* typeface) {
    return IsLegacyBulletStyle(style) || IsLegacyBulletTypeface(typeface);
}

int CBulletLegacyConversion::TranslateLegacy(int style, const char* typeface, char character) {
    if (IsLegacyBulletTypeface(typeface)) return TranslateLegacyBulletsTypeface(character);
    if (IsLegacyBulletStyle(style)) return TranslateLegacyBulletStyle(style);
    return 0;
}
