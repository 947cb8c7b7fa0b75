#define IDS_GREETING        101
#define IDS_RUNS            102
#define IDS_ARCHIVE         103
#define IDS_VERSION         104
