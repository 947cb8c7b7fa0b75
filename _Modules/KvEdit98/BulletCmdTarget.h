// CBulletStyle98: the bullet an editor puts in front of its paragraphs, a
// typeface and one character of it.  CBulletCmdTarget: the four bullet
// commands of an editor (on/off, choose, apply, remove) and their enabling
// rules.  Each editing command target owns one and asks it first.
#pragma once
#include <afxwin.h>

class CQLT32_Emulator;
class CRichQlt;

class AFX_EXT_CLASS CBulletStyle98 : public CObject {
public:
    // Character 159 of "Wingdings".
    CBulletStyle98();
    CBulletStyle98(const CBulletStyle98& other);
    CBulletStyle98& operator=(const CBulletStyle98& other);
    ~CBulletStyle98() override;

    void Set(const char* typeface, char character);
    CString GetBulletTypeface() const { return m_strTypeface; }
    char GetBulletChar() const { return m_chBullet; }

protected:
    CString m_strTypeface;
    char m_chBullet;
};

class AFX_EXT_CLASS CBulletCmdTarget : public CCmdTarget {
    DECLARE_DYNAMIC(CBulletCmdTarget)
public:
    // The indent the on/off command gives a paragraph it bullets, in twips.
    static constexpr LONG kBulletIndent = 295;

    // Binds to the editor's control, with the default style.
    explicit CBulletCmdTarget(CRichQlt* pQlt);
    ~CBulletCmdTarget() override;

    void SetStyle(const CBulletStyle98& style);
    const CBulletStyle98& GetStyle() const { return m_style; }

protected:
    // Whether the editor takes paragraph commands: it has a control and is
    // not single-line.
    BOOL CanBullet();
    // Bullets (apply TRUE) or removes the bullets of (apply FALSE) the
    // selected paragraphs, then gives the focus to the control.
    void OnBulletApply(int apply);

    afx_msg void OnBulletToggle();
    afx_msg void OnUpdateBulletToggle(CCmdUI* pCmdUI);
    afx_msg void OnBulletChoose();
    afx_msg void OnUpdateBulletChoose(CCmdUI* pCmdUI);
    afx_msg void OnBulletApplyCmd();
    afx_msg void OnUpdateBulletApply(CCmdUI* pCmdUI);
    afx_msg void OnBulletRemove();
    afx_msg void OnUpdateBulletRemove(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CQLT32_Emulator* m_pQlt;
    CBulletStyle98 m_style;
};
