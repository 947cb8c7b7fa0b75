// Printing, previewing and exporting the text lines of a form view.
#include "PrintView.h"

#include "KvPrevHook.h"
#include "PrinterState.h"
#include "UiModule.h"
#include "resource.h"

#include <afxdlgs.h>
#include <afxpriv.h>
#include <afxwin.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kExportCharsPerLine = 80;
constexpr UINT kExportCommand = 59728;
constexpr UINT kPreviewPrintCommand = 58116;
constexpr UINT kPathBuffer = 260;
// The characters that end the export's default file name.
constexpr char kNameStops[] = " .#%;/\\";

}  // namespace

IMPLEMENT_DYNAMIC(CPrintView, CFormView)

BEGIN_MESSAGE_MAP(CPrintView, CFormView)
    ON_COMMAND(ID_FILE_PAGE_SETUP, &CPrintView::OnFilePageSetup)
    ON_COMMAND(ID_FILE_PRINT, &CPrintView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CPrintView::OnFilePrintPreview)
    ON_COMMAND(kPreviewPrintCommand, &CPrintView::OnPreviewPrintButton)
    ON_COMMAND(kExportCommand, &CPrintView::OnExport)
END_MESSAGE_MAP()

CPrintView::CPrintView(UINT nIDTemplate)
    : CFormView(nIDTemplate), m_lines(10), m_nPageCount(0), m_nNextLine(0), m_nCharsPerLine(20) {}

CPrintView::~CPrintView() = default;

int CPrintView::GetNewLineIndent() { return 0; }

void CPrintView::AddItem(const char* pszText) {
    // A width below one character would never take anything from the text.
    const int width = std::max(1, m_nCharsPerLine);
    // Continuation lines keep at least one character for the text, so that
    // every line takes something from it.
    const int indent = std::clamp(GetNewLineIndent(), 0, width - 1);
    const char* p = pszText != nullptr ? pszText : "";
    CString line;
    // Where in the text each character of the line came from (carriage
    // returns are skipped, so positions and counts differ).
    std::vector<const char*> from;
    for (;;) {
        bool ended = false;
        while (line.GetLength() < width) {
            const char c = *p;
            if (c == '\0') {
                ended = true;
                break;
            }
            if (c != '\r' && c != '\n') from.push_back(p);
            ++p;
            if (c == '\n') break;
            if (c == '\r') continue;
            line += c;
        }
        if (!ended && line.GetLength() >= width) {
            // Cut at the last space after the indentation, giving back what
            // follows it; without one the line is cut hard.
            const int space = line.ReverseFind(' ');
            if (space > indent && static_cast<size_t>(space) < from.size()) {
                p = from[static_cast<size_t>(space)] + 1;
                line = line.Left(space);
                while (*p == ' ') ++p;
            }
        }
        m_lines.AddHead(line);
        if (ended) break;
        line = CString(' ', indent);
        from.assign(static_cast<size_t>(indent), nullptr);
    }
}

void CPrintView::SetPrintingDialogFlags(CPrintInfo* pInfo) {
    if (pInfo == nullptr || pInfo->m_pPD == nullptr) return;
    DWORD& flags = pInfo->m_pPD->m_pd.Flags;
    flags &= ~(PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE);
    flags |= PD_COLLATE;
}

BOOL CPrintView::OnPreparePrinting(CPrintInfo* pInfo) {
    m_nPageCount = 0;
    SetPrintingDialogFlags(pInfo);
    const BOOL prepared = DoPreparePrinting(pInfo);
    if (prepared) CPrinterState::GetPrinterState().OnPrinterChange();
    return prepared;
}

void CPrintView::OnBeginPrinting(CDC*, CPrintInfo*) {
    CString first;
    GetOutputLine(first, TRUE);
}

void CPrintView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CFormView::OnPrepareDC(pDC, pInfo);
    if (pInfo != nullptr) pInfo->m_bContinuePrinting = m_nPageCount == 0 || m_nPageCount >= pInfo->m_nCurPage;
}

void CPrintView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    const int saved = pDC->SaveDC();
    // One logical unit is one twip, from the corner of the physical page.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(1440, 1440);
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
    POINT offset{0, 0};
    pDC->Escape(GETPRINTINGOFFSET, 0, nullptr, &offset);
    pDC->SetViewportOrg(-offset.x, -offset.y);

    LOGFONT logFont{};
    logFont.lfPitchAndFamily = FIXED_PITCH;
    CFont* pOldFont = pDC->SelectObject(m_fontMgr.GetFont(&logFont));
    if (pInfo->m_bPreview) pDC->SetBkMode(TRANSPARENT);

    const int left = m_pageSetup.GetMarginLeft();
    const int right = m_pageSetup.GetPageWidth() - m_pageSetup.GetMarginRight();
    const int top = m_pageSetup.GetMarginTop();
    const int bottom = m_pageSetup.GetPageHeight() - m_pageSetup.GetMarginBottom();
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    const int charWidth = std::max(1, static_cast<int>(pDC->GetTextExtent("M", 1).cx));
    // Margins that fill the page leave no room: one character still fits
    // a line, so that wrapping always moves on.
    m_nCharsPerLine = std::max(1, (right - left) / charWidth);

    const unsigned linesPerPage = static_cast<unsigned>(std::max(1, (bottom - top) / lineHeight - 2));
    const unsigned page = pInfo->m_nCurPage;
    const unsigned first = (page - 1) * linesPerPage;
    unsigned i = m_nNextLine == first ? first : 0;
    for (; i < first + linesPerPage; ++i) {
        CString line;
        if (!GetOutputLine(line, i == 0)) {
            m_nPageCount = page;
            pInfo->SetMaxPage(page);
            break;
        }
        if (i >= first) pDC->TextOut(left, top + static_cast<int>(i - first) * lineHeight, line);
    }

    CString footer;
    footer.Format(UiString(IDS_KV_PAGE_NUMBER), static_cast<int>(page));
    const CSize footerSize = pDC->GetTextExtent(footer);
    pDC->TextOut(left + (right - left - footerSize.cx) / 2, bottom - lineHeight, footer);
    const int rule = bottom - 3 * lineHeight / 2;
    pDC->MoveTo(left, rule);
    pDC->LineTo(right, rule);

    CKvPrevHook::MultipleCopiesPatch(pDC, pInfo);
    pDC->SelectObject(pOldFont);
    pDC->RestoreDC(saved);
}

void CPrintView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CPrintView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {
    CFormView::OnEndPrintPreview(pDC, pInfo, point, pView);
    CKvPrevHook::UnhookPrintPreview();
}

void CPrintView::OnFilePageSetup() { m_pageSetup.DoModal(); }

void CPrintView::OnFilePrint() {
    if (PrepareOutput(FALSE)) CFormView::OnFilePrint();
}

void CPrintView::OnFilePrintPreview() {
    if (!PrepareOutput(FALSE)) return;
    CKvPrevHook::HookPrintPreview();
    CFormView::OnFilePrintPreview();
}

void CPrintView::OnPreviewPrintButton() {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    CFormView::OnFilePrint();
}

void CPrintView::OnExport() {
    m_nCharsPerLine = kExportCharsPerLine;
    if (!PrepareOutput(TRUE)) return;

    CDocument* pDoc = GetDocument();
    CString name = pDoc != nullptr ? pDoc->GetTitle() : CString();
    const int stop = name.FindOneOf(kNameStops);
    if (stop >= 0) name = name.Left(stop);
    name += ".txt";

    CFileDialog dialog(FALSE, ".txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, UiString(IDS_KV_EXPORT_FILTER),
                       AfxGetMainWnd());
    const CString title = UiString(IDS_KV_EXPORT_TITLE);
    dialog.m_ofn.lpstrTitle = title;
    char path[kPathBuffer] = {};
    std::strncpy(path, name, kPathBuffer - 1);
    dialog.m_ofn.lpstrFile = path;
    dialog.m_ofn.nMaxFile = kPathBuffer;
    if (dialog.DoModal() != IDOK) return;

    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        if (pDoc != nullptr) pDoc->ReportSaveLoadException(path, nullptr, TRUE, AFX_IDP_INVALID_FILENAME);
        return;
    }
    CWaitCursor wait;
    try {
        CString line;
        for (BOOL restart = TRUE; GetOutputLine(line, restart); restart = FALSE) {
            line += "\r\n";
            file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
        }
        file.Close();
    } catch (CException* e) {
        file.Abort();
        if (pDoc != nullptr) pDoc->ReportSaveLoadException(path, e, TRUE, AFX_IDP_INVALID_FILENAME);
        e->Delete();
    }
}
