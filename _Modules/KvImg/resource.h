// Resource identifiers of the image compressor module, away from those of
// the programs that load it (they share one resource chain).
#pragma once
#define IDS_KVIMG 28100
#define IDS_KVIMG_PPG 28101
#define IDS_KVIMG_PPG_CAPTION 28102
#define IDB_KVIMG 28103
#define IDD_PROPPAGE_KVIMG 28110
