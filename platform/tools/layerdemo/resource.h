#define IDS_GREETING        101
#define IDS_RUNS            102
#define IDS_ARCHIVE         103
#define IDS_VERSION         104
#define IDS_PRINTED         105
#define IDS_NO_PRINTER      106
#define IDS_PRINT_FAILED    107
