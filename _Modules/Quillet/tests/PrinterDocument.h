// Test and benchmark support: a control's document that lays out on the
// 600-dpi "Print to PDF" printer and measures for the screen on a memory
// device context, with only the default font record in the process-wide
// font table.
#pragma once

#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"

#include <windows.h>

struct PrinterDocument {
    // False when there is no "Print to PDF" printer (Close still cleans up).
    bool Open() {
        FreeFontRecords(&g_fontTable);
        SetPixelFactors(96, 96);
        printer_ = CreateICA(nullptr, "Print to PDF", nullptr, nullptr);
        if (!printer_) return false;
        SetMap(printer_, 1, 1);
        screen_ = CreateCompatibleDC(nullptr);
        control_ = new CQLT32Ctrl();
        doc_ = EnsureControlDocument(control_);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = screen_;
        doc_->refDC = printer_;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        CreateDefaultFontRecord(doc_);
        doc_->cachedFontIndex = 0;
        return true;
    }
    void Close() {
        if (control_) {
            doc_ = EnsureControlDocument(control_);
            doc_->screenDC = nullptr;
            doc_->refDC = nullptr;
            delete control_;
        }
        FreeFontRecords(&g_fontTable);
        if (screen_) DeleteDC(screen_);
        if (printer_) DeleteDC(printer_);
        printer_ = screen_ = nullptr;
        control_ = nullptr;
        doc_ = nullptr;
    }

    HDC printer_ = nullptr, screen_ = nullptr;
    CQLT32Ctrl* control_ = nullptr;
    TEXT* doc_ = nullptr;
};
