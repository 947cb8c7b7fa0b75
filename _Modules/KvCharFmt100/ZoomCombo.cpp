/*
 * Adds to CFontComboBase just a width of its own: the drop button plus "100%" as GetTextSize
 * measures it.
 */
#include "ZoomCombo.h"

IMPLEMENT_DYNAMIC(CZoomCombo, CFontComboBase)

BEGIN_MESSAGE_MAP(CZoomCombo, CFontComboBase)
END_MESSAGE_MAP()

CZoomCombo::CZoomCombo() = default;

CZoomCombo::~CZoomCombo() = default;

int CZoomCombo::GetDesiredWidth() const { return GetButtonWidth() + GetTextSize("100%").cx; }

void CZoomCombo::Configure() { CFontComboBase::Configure(); }
