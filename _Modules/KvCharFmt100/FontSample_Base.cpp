/*
 * Supplies the run-time class and the defaulted constructor and destructor of the abstract preview
 * control.
 */
#include "FontSample_Base.h"

IMPLEMENT_DYNAMIC(CFontSample_Base, CStatic)

CFontSample_Base::CFontSample_Base() = default;

CFontSample_Base::~CFontSample_Base() = default;
