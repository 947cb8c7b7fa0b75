// Keeps the child windows of a resizable window in place as it changes
// size: each registered child moves and grows by fixed shares of the change
// of the parent's client size.  Also draws an optional size grip in the
// bottom-right corner, lets the user drag it even on a window without a
// sizing border, and holds the window to its tracking sizes.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

// One registered child: its handle, the remainders carried between layouts
// and its shares, in parts of the maximum part.
struct CRPItemState {
    HWND hwnd = nullptr;
    int remainderLeft = 0, remainderTop = 0, remainderWidth = 0, remainderHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

class CResizeArray : public CArray<CRPItemState, const CRPItemState&> {};

class CResizeCtrl {
public:
    // A grip of a size of the caller's own, and a grip drawn the caller's
    // way at (x, y), in place of the defaults.
    using GripSizeFunc = CSize (*)(const CResizeCtrl*);
    using DrawGripFunc = void (*)(const CResizeCtrl*, CDC*, int x, int y);

    CResizeCtrl();
    virtual ~CResizeCtrl();
    CResizeCtrl(const CResizeCtrl&) = delete;
    CResizeCtrl& operator=(const CResizeCtrl&) = delete;

    // Attaches to the window (removing what was registered before); a null
    // window or a maximum part below 1 gives FALSE.
    BOOL Create(CWnd* wnd, BOOL enable = TRUE, int maxPart = 100);
    // Subclasses the window (TRUE) or gives it back its procedure (FALSE).
    void SetEnabled(BOOL enable);
    BOOL IsEnabled() const { return m_enabled; }
    void SetGripEnabled(BOOL enable);
    BOOL IsGripEnabled() const { return m_gripEnabled; }
    void SetGripFunctions(GripSizeFunc size, DrawGripFunc draw) {
        m_gripSizeFunc = size;
        m_drawGripFunc = draw;
    }

    // Registers a child with its left, top, width and height shares; FALSE
    // for a share outside 0..maximum part, left + width or top + height
    // above it, or a handle that is not a window.
    BOOL Add(HWND hwnd, int left, int top, int width, int height);
    void RemoveAll();

    CSize GetMinTrackSize() const { return CSize(m_minTrackX, m_minTrackY); }
    CSize GetMaxTrackSize() const { return CSize(m_maxTrackX, m_maxTrackY); }
    void SetMinTrackSize(CSize size) {
        m_minTrackX = size.cx;
        m_minTrackY = size.cy;
    }
    void SetMaxTrackSize(CSize size) {
        m_maxTrackX = size.cx;
        m_maxTrackY = size.cy;
    }
    CRect GetGripRect() const { return m_gripRect; }

    virtual CSize GetGripSize() const;
    virtual void DrawGrip(CDC* dc, int x, int y);

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT CallPrevious(UINT msg, WPARAM wParam, LPARAM lParam);
    void Layout(int cx, int cy);
    bool ShareStep(int delta, int share, int& remainder, int& value, bool isSize) const;
    void UpdateGrip();
    void DragEdges(POINT screen);

    GripSizeFunc m_gripSizeFunc = nullptr;
    DrawGripFunc m_drawGripFunc = nullptr;
    BOOL m_sizingBorder = FALSE;
    WNDPROC m_prevProc = nullptr;
    BOOL m_enabled = FALSE;
    int m_maxPart = 100;
    HWND m_hwnd = nullptr;
    int m_lastWidth = 0, m_lastHeight = 0;
    CResizeArray* m_items = nullptr;
    int m_maxTrackX = -1, m_maxTrackY = -1;
    int m_minTrackX = -1, m_minTrackY = -1;
    BOOL m_inLayout = FALSE;
    int m_sizingEdge = 0;
    int m_dragOffsetX = 0, m_dragOffsetY = 0;
    BOOL m_inMove = FALSE;
    CRect m_gripRect;
    BOOL m_gripEnabled = FALSE;
};
