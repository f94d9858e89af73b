/*
 * Drives the test host's system calls for files, libraries, catalogs, application messages and
 * screens, and checks the records the host keeps of them. A test changes `host` first where it
 * needs something missing, failing or supplied, since the calls made afterwards answer by those
 * settings. Misuse does not stop a test: it is added to `host.breaches`, while what has not been
 * given back is listed by `ProgramHoldings`. The two are separate, so a library still open counts
 * as a holding without being a breach.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_host.h"

namespace zp::test {
namespace {

using ServicesTest = SystemTest;

// A scratch file that goes away with the test.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& contents)
    {
        // mkstemp writes the chosen name over the X's, so this must be a writable array, and
        // `path` can only be copied from it after the call.
        char pattern[] = "/tmp/zp_system_XXXXXX";
        const int fd = ::mkstemp(pattern);
        path = pattern;
        if (fd >= 0) {
            ssize_t written = ::write(fd, contents.data(), contents.size());
            (void)written;
            ::close(fd);
        }
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
    std::string path;
};

// The fault touches only the read: the file still opens and reports its full size of 6, but a read
// of 6 bytes gives 5, so a caller has to compare the count with what it asked for.
TEST_F(ServicesTest, FilesReadWholeAndShortOnAFault)
{
    ScratchFile file("abcdef");
    char buffer[8] = {};
    for (const bool fault : {false, true}) {
        host.failing = fault ? std::set<Acquisition>{Acquisition::Read} : std::set<Acquisition>{};
        BPTR handle = IDOS->Open(file.path.c_str(), MODE_OLDFILE);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(IDOS->GetFileSize(handle), 6);
        EXPECT_EQ(IDOS->Read(handle, buffer, 6), fault ? 5 : 6);
        EXPECT_EQ(IDOS->Close(handle), TRUE);
        // The second Close is refused and noted as a breach. One such breach in each of the two
        // passes makes the 2 counted below.
        EXPECT_EQ(IDOS->Close(handle), FALSE);
    }
    EXPECT_EQ(host.breaches.size(), 2u);
    EXPECT_TRUE(ProgramHoldings().empty());
}

TEST_F(ServicesTest, DirectoriesAndMissingPathsDoNotOpen)
{
    EXPECT_EQ(IDOS->Open("/tmp", MODE_OLDFILE), 0);
    EXPECT_EQ(IDOS->Open("/nonexistent/zp/file", MODE_OLDFILE), 0);
    // A refused Open must leave nothing to give back, so a caller that gets 0 has no handle to
    // close.
    EXPECT_TRUE(ProgramHoldings().empty());
}

TEST_F(ServicesTest, JournalQuotesTextsWithCEscapes)
{
    IDOS->Open("we\"ird\\\n\t\x01\xC3", MODE_OLDFILE);
    // The raw string holds the backslashes as the journal writes them: a quote, a backslash, a
    // newline and a tab get their short escapes, the bytes 0x01 and 0xC3 their hex ones. The
    // refused call is journalled too, with its result of 0.
    EXPECT_EQ(host.journal.back(), R"(Open("we\"ird\\\n\t\x01\xC3", MODE_OLDFILE) -> 0)");
    IDOS->Open(nullptr, MODE_OLDFILE);
    EXPECT_EQ(host.journal.back(), "Open(NULL, MODE_OLDFILE) -> 0");
}

TEST_F(ServicesTest, SparseHugeFileReportsItsSizeUnread)
{
    ScratchFile file("");
    const int fd = ::open(file.path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Growing the file this way writes no data. Its size of 2147483648 is one more than a signed
    // 32-bit number can hold, so a size narrowed on the way would show here.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 31), 0);
    ::close(fd);
    BPTR handle = IDOS->Open(file.path.c_str(), MODE_OLDFILE);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(IDOS->GetFileSize(handle), int64{1} << 31);
    IDOS->Close(handle);
}

TEST_F(ServicesTest, InterfacesComeFromTheirLibraryAndDropOnce)
{
    // The library itself still opens; only its interface is refused. That is a separate failure
    // from a library that is missing altogether.
    host.missingInterfaces.insert("graphics.library");
    struct Library* graphics = IExec->OpenLibrary("graphics.library", 52);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(IExec->GetInterface(graphics, "main", 1, nullptr), nullptr);
    host.missing.insert("nothere.library");
    EXPECT_EQ(IExec->OpenLibrary("nothere.library", 52), nullptr);

    auto* locale = OpenInterface<LocaleIFace>("locale.library", "main");
    ASSERT_NE(locale, nullptr);
    // Numbers go only to what was really obtained: graphics is library#1 and the missing library
    // took none, so locale is library#2. Its interface is #1, as the one asked of graphics was
    // refused.
    EXPECT_EQ(host.journal.back(), "GetInterface(library#2, \"main\", 1, NULL) -> interface#1");
    EXPECT_EQ(locale->Data->lib_Version, 52);
    EXPECT_STREQ(locale->GetCatalogStr(nullptr, 3, "Built"), "Built");
    IExec->DropInterface(locale);
    // The call goes through an interface already dropped. The host notes it and carries on, which
    // lets the test go on to drop it a second time.
    locale->GetCatalogStr(nullptr, 3, "Built");
    EXPECT_TRUE(Breached("use after release of interface#1"));
    IExec->DropInterface(locale);
    EXPECT_TRUE(Breached("double release of interface#1"));
    IExec->CloseLibrary(graphics);
    IExec->CloseLibrary(locale->Data);
    EXPECT_TRUE(ProgramHoldings().empty());
}

TEST_F(ServicesTest, CatalogTextsFallBackAndOutliveNoObject)
{
    auto* locale = OpenInterface<LocaleIFace>("locale.library", "main");
    auto* intuition = OpenInterface<IntuitionIFace>("intuition.library", "main");
    ASSERT_TRUE(locale && intuition);
    // No catalog has been supplied yet, so there is none to open.
    EXPECT_EQ(locale->OpenCatalog(nullptr, "Zarnopicker.catalog", OC_BuiltInLanguage, "english", TAG_END), nullptr);
    host.catalog = std::map<long, std::string>{{7, "_Abbrechen"}};
    struct Catalog* catalog =
        locale->OpenCatalog(nullptr, "Zarnopicker.catalog", OC_BuiltInLanguage, "english", TAG_END);
    ASSERT_NE(catalog, nullptr);
    // Text 8 is not in the catalog, so the caller's built-in text comes back.
    EXPECT_STREQ(locale->GetCatalogStr(catalog, 8, "_Continue"), "_Continue");
    CONST_STRPTR label = locale->GetCatalogStr(catalog, 7, "_Cancel");
    EXPECT_STREQ(label, "_Abbrechen");

    // The button is given the catalog's own text and is still alive when the catalog closes, which
    // is what makes the close a breach.
    Object* button = intuition->NewObject(nullptr, "button.gadget", GA_Text, label, TAG_END);
    locale->CloseCatalog(catalog);
    EXPECT_TRUE(Breached("catalog text used after CloseCatalog"));
    EXPECT_STREQ(label, "_Abbrechen");  // still readable memory
    // Breaches were already noted above, so the count before the call shows that this one adds
    // exactly one more.
    const std::size_t before = host.breaches.size();
    locale->GetCatalogStr(catalog, 7, "_Cancel");
    EXPECT_EQ(host.breaches.size(), before + 1);
    intuition->DisposeObject(button);
}

TEST_F(ServicesTest, CatalogClosedAfterItsUsersIsClean)
{
    auto* locale = OpenInterface<LocaleIFace>("locale.library", "main");
    auto* intuition = OpenInterface<IntuitionIFace>("intuition.library", "main");
    host.catalog = std::map<long, std::string>{{7, "_Abbrechen"}};
    struct Catalog* catalog = locale->OpenCatalog(nullptr, "Zarnopicker.catalog", TAG_END);
    Object* button =
        intuition->NewObject(nullptr, "button.gadget", GA_Text, locale->GetCatalogStr(catalog, 7, "_Cancel"), TAG_END);
    // The button goes before the catalog whose text it uses; the other way round is the breach
    // checked in the test before.
    intuition->DisposeObject(button);
    locale->CloseCatalog(catalog);
    EXPECT_TRUE(host.breaches.empty());
}

TEST_F(ServicesTest, DockMessagesAreRepliedExactlyOnce)
{
    auto* app = OpenInterface<ApplicationIFace>("application.library", "application");
    ASSERT_NE(app, nullptr);
    const ULONG id = app->RegisterApplication("Zarnopicker", TAG_END);
    EXPECT_EQ(id, 7u);
    struct MsgPort* port = nullptr;
    app->GetApplicationAttrs(id, APPATTR_Port, &port, TAG_END);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(ApplicationRegistered());

    int replies = 0;
    // The callback runs when the message is replied to, so `replies` counts the replies that took
    // effect. The second reply to the first message leaves it at 1.
    PostDockMessage(APPLIBMT_ToFront, [&] { ++replies; });
    PostDockMessage(200, [&] { ++replies; });
    auto* first = reinterpret_cast<struct ApplicationMsg*>(IExec->GetMsg(port));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->am_Type, static_cast<ULONG>(APPLIBMT_ToFront));
    IExec->ReplyMsg(&first->am_Message);
    IExec->ReplyMsg(&first->am_Message);
    EXPECT_EQ(replies, 1);
    EXPECT_TRUE(Breached("double release of msg#1"));

    const auto held = ProgramHoldings();
    // The second message counts as held although it has not been fetched from the port yet. The
    // size is asserted first because the next line reads the fourth entry.
    ASSERT_EQ(held.size(), 4u);  // the unreplied message, the registration, the library, the interface
    EXPECT_NE(held[3].find("msg#2"), std::string::npos);
    IExec->ReplyMsg(IExec->GetMsg(port));
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(IExec->GetMsg(port), nullptr);
    EXPECT_TRUE(app->UnregisterApplication(id, TAG_END));
    EXPECT_FALSE(ApplicationRegistered());
    EXPECT_EQ(ProgramHoldings().size(), 2u);
}

TEST_F(ServicesTest, RegistrationFaultsAndPortlessRegistration)
{
    auto* app = OpenInterface<ApplicationIFace>("application.library", "application");
    host.failing = {Acquisition::Registration};
    EXPECT_EQ(app->RegisterApplication("Zarnopicker", TAG_END), 0u);
    // A request is recorded even when it is refused.
    EXPECT_EQ(host.asked.back().second, "Zarnopicker");

    host.failing = {};
    host.withPort = false;
    ULONG id = app->RegisterApplication("Zarnopicker", TAG_END);
    ASSERT_NE(id, 0u);
    // Starts as a non-null value, so that finding null afterwards proves the call wrote it.
    struct MsgPort* port = reinterpret_cast<struct MsgPort*>(1);
    app->GetApplicationAttrs(id, APPATTR_Port, &port, TAG_END);
    EXPECT_EQ(port, nullptr);
    // The id is valid, but a registration without a port does not count as registered here.
    EXPECT_FALSE(ApplicationRegistered());
    // A refused unregistration leaves the registration to the system.
    host.failing = {Acquisition::Unregistration};
    EXPECT_FALSE(app->UnregisterApplication(id, TAG_END));
    EXPECT_EQ(ProgramHoldings().size(), 2u);  // the library and its interface only
}

TEST_F(ServicesTest, ScreensChainFrontToBackAndLocksBalance)
{
    auto* intuition = OpenInterface<IntuitionIFace>("intuition.library", "main");
    AddPublicScreen("Work");
    struct Screen* front = intuition->LockScreenList();
    ASSERT_NE(front, nullptr);
    EXPECT_STREQ(front->Title, "Workbench");
    struct Screen* work = front->NextScreen;
    ASSERT_NE(work, nullptr);
    EXPECT_STREQ(work->Title, "Work");
    EXPECT_EQ(work->NextScreen, nullptr);
    intuition->UnlockScreenList();

    // Moving a screen relinks the chain: Workbench then Work becomes Work then Workbench.
    intuition->ScreenToFront(work);
    EXPECT_EQ(intuition->LockScreenList(), work);
    EXPECT_EQ(work->NextScreen, front);
    intuition->UnlockScreenList();

    EXPECT_EQ(intuition->LockPubScreen("Work"), work);
    // A refused close is no breach, as the check after the unlock shows; the same close succeeds
    // once the lock is gone.
    EXPECT_FALSE(CloseScreen(*FindScreen("Work")));  // locked
    intuition->UnlockPubScreen("Work", nullptr);
    EXPECT_TRUE(host.breaches.empty());
    EXPECT_TRUE(CloseScreen(*FindScreen("Work")));
    EXPECT_EQ(FindScreen("Work"), nullptr);
    EXPECT_EQ(intuition->LockScreenList(), front);
    EXPECT_EQ(front->NextScreen, nullptr);
    intuition->UnlockScreenList();
    EXPECT_STREQ(work->Title, "Work");  // the closed screen's record stays valid

    intuition->ScreenToFront(work);
    EXPECT_TRUE(Breached("use after release"));
    intuition->UnlockPubScreen("Work", nullptr);
    EXPECT_TRUE(Breached("not locked"));
    EXPECT_EQ(intuition->LockPubScreen("Work"), nullptr);
    host.failing = {Acquisition::ScreenLock};
    EXPECT_EQ(intuition->LockPubScreen("Workbench"), nullptr);
    EXPECT_EQ(host.asked.back().second, "Workbench");
    // Each lock that was granted has been given back and the refused ones added nothing, which
    // leaves the library and its interface.
    EXPECT_EQ(ProgramHoldings().size(), 2u);
}

TEST_F(ServicesTest, LocksStillHeldAreLeaks)
{
    auto* intuition = OpenInterface<IntuitionIFace>("intuition.library", "main");
    intuition->LockPubScreen("Workbench");
    intuition->LockScreenList();
    // The library and its interface, plus one for each of the two locks.
    EXPECT_EQ(ProgramHoldings().size(), 4u);
    intuition->UnlockScreenList();
    intuition->UnlockPubScreen("Workbench", nullptr);
    EXPECT_EQ(ProgramHoldings().size(), 2u);
}

}  // namespace
}  // namespace zp::test
