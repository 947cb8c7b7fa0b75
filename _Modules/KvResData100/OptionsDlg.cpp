#include "OptionsDlg.h"

namespace {

int ProfileInt(LPCSTR section, LPCSTR entry, int nDefault) {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, entry, nDefault)) : nDefault;
}

}  // namespace

COptionsDlg::COptionsDlg() {
    // Without a stored choice, the unit is the one Windows measures in.
    const int windowsMeasure = static_cast<int>(::GetProfileIntA("intl", "iMeasure", 1));
    m_iMeasure = ProfileInt("intl", "iMeasure", windowsMeasure) == 1 ? inches : metric;
    m_bMaximize = ProfileInt("options", "maximize", 1);
}

COptionsDlg& COptionsDlg::GetOptions() {
    static COptionsDlg options;
    return options;
}
