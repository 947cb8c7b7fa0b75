// Resource ids of the rich-text field tests' dialog.
#pragma once

#define IDD_RICHTEXT_FIELDS 4700
#define IDC_FIELDS_TITLE_LABEL 4701
#define IDC_FIELDS_TITLE 4702
#define IDC_FIELDS_SUMMARY_LABEL 4703
#define IDC_FIELDS_SUMMARY 4704
