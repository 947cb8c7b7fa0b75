// Resource ids of the document/view tests.
#pragma once
#define IDR_MAINFRAME 128
#define IDR_NOTE 200
#define IDR_SKETCH 201
#define ID_VIEW_CMD 32771
#define ID_DOC_CMD 32772
#define ID_FRAME_CMD 32773
#define ID_APP_CMD 32774
#define ID_NOBODY_CMD 32775
