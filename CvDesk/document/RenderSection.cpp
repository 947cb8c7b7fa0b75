/*
 * Keeps the layout numbers of one section and copies them between records; the copy leaves each
 * record's section pointer alone.
 */
#include "RenderSection.h"

IMPLEMENT_DYNAMIC(CRenderSection, CCmdTarget)

CRenderSection::CRenderSection(CSection* pSection)
    : m_pSection(pSection), m_nTextWidth(0), m_nEndTag(0), m_nHeadingColumnWidth(0) {}

CRenderSection::~CRenderSection() = default;

void CRenderSection::CopyLayout(const CRenderSection& other) {
    m_nEndTag = other.m_nEndTag;
    m_nHeadingColumnWidth = other.m_nHeadingColumnWidth;
    m_nTextWidth = other.m_nTextWidth;
}
