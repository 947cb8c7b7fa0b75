// CVariant: the static questions every module asks about the machine and
// the installed edition: where the program, the user's data, the downloads
// and the temporary files live, how a bare file name of a kind becomes a
// full path, which facilities the system offers, and whether a numbered
// feature of the product is switched on.
#pragma once
#include <afx.h>

class AFX_EXT_CLASS CVariant {
public:
    // The kinds of data file a path is completed for.
    enum fileType : int {
        fileProgram = 0,   // program files
        fileProgram1 = 1,  // program files, too
        fileUserData = 2,  // per-user data (dictionary, contact list, log file)
        fileDownload = 3,  // downloads of the update and of the internet module
        fileTemp = 4,      // temporary files
    };

    // The numbered features of the product (see IsFeatureEnabled).
    enum feature : int {
        featurePractice = 0,          // interview and salary practice
        featureVideo = 1,             // the video library and video buttons
        feature2 = 2,
        featureContactFields = 3,     // every contact field is shown
        featureJobs = 4,              // online job services
        featureSendMail = 5,          // sending by fax or e-mail
        featureFitToPage = 6,         // fitting all text on one page
        feature7 = 7,
        featureBorders = 8,           // document and section borders
        featureBullets = 9,           // bullets
        featureColor = 10,            // colours
        featureExport = 11,           // export to another file format
        feature12 = 12,
        feature13 = 13,
        feature14 = 14,
        featureStartup = 15,          // maximized start, start in the documents folder
        featureSplash = 16,           // the splash screen
        featureDisplayColors = 17,    // the display shows at least 256 colours
        feature18 = 18,
        feature19 = 19,
        featureEnvelopes = 20,        // envelopes
        featureExamples = 21,         // resume and letter examples
        feature22 = 22,
        featureImages = 23,           // images in documents
        featureSupertext = 24,        // large background text
        featureSampleOption = 25,     // an option of the samples dialog
        featurePracticeResource = 26, // which built-in resource the interview practice loads
        featureCountrySamples = 27,   // the country sample libraries
        featureFreeUpdates = 28,      // the about box shows the free-updates address
        featureCVWording = 29,        // "CV" in place of "resume"
        featureContactResource = 30,  // which built-in resource the contact list loads
        featureMAPI = 31,             // Simple MAPI is installed
        featureWizard = 32,           // the resume wizard
        featureWelcome = 33,          // the welcome screen
        featurePassword = 34,         // document passwords
        featureAccessibility = 35,    // accessibility support
        featurePolicies = 36,         // administrator policies are read
        featureShiftControl = 37,     // a control revealed while Shift is held
        featureResumeExamples = 38,   // the "&Resume Examples..." item
        featureResources = 39,        // online resources
        featureAuditor = 40,          // checking a document with the auditor
        featureThemeImages = 41,      // theme images of the theme catalogue
        featureThesaurus = 42,        // the thesaurus
        featureWelcomePart = 43,      // a part of the welcome screen
        featureJobApp = 44,           // job-application worksheets
        featureUpload = 45,           // the upload command
    };

    CVariant& operator=(const CVariant&) = default;

    static BOOL IsSmallScreen();
    static BOOL FileExist(LPCSTR path, BOOL warn);
    static CString GetExeLocation();
    static CString GetUserLocation();
    static CString GetProgramFilesLocation();
    static CString GetSpecialFolderLocation(int csidl);
    static void EnsureFolderExists(LPCSTR path);
    static CString CompleteFilePath(LPCSTR name, fileType type, BOOL check);
    static CString GetVolumeLabel(LPCSTR root);
    static BOOL IsWin32();
    static BOOL IsWinNT();
    static BOOL IsFileAssociationAvailable(LPCSTR fileTypeName);
    static BOOL IsFeatureEnabled(feature f);

protected:
    static BOOL IsWriteableDirectory(LPCSTR path);
    static CString GetWindowsLocation();
    static CString GetSpecialFolderLocationOld(int csidl);
    static CString GetSpecialFolderLocationNew(int csidl);
    static CString GetSystemLocation();
    static CString LegacyDictAndContactLocation();
    static BOOL IsMAPIAvailable();
    static BOOL IsActiveAccessibiltyInstalled();
};

// The administrator policies that switch features off or fix the default
// documents folder, string values under
// "Software\Policies\<registry root>\<profile name>\options".
class AFX_EXT_CLASS CPolicyReader : public CObject {
public:
    enum NAME : int {
        DefaultFolder = 0,
        DisableSendMail = 1,
        DisableInternetFeatures = 2,
        DisablePassword = 3,
        NoRecentDocsHistory = 4,
        DisableEnvelopes = 5,
        DisableiPhone = 6,
        DisableJobApp = 7,
    };
    enum TYPE : int {
        typeMachine = 0,      // HKEY_LOCAL_MACHINE
        typeUser = 1,         // HKEY_CURRENT_USER
        typeUserMachine = 2,  // the user's value, else the machine's
    };

    static BOOL IsPolicyOn(NAME name);
    static BOOL GetPolicy(NAME name, int* value);
    static BOOL GetPolicy(NAME name, CString* value);

protected:
    static BOOL IsPolicyOn(TYPE type, NAME name);
    static BOOL GetPolicy(TYPE type, NAME name, int* value);
    static BOOL GetPolicy(TYPE type, NAME name, CString* value);
    static CString GetNameAsString(NAME name);
    static CString GetPolicyKey(LPCSTR section);
};
