/* A short host: it starts the library, logs in to a device twice (blocking, then as a task), sends the
 * device a request of its own, reads a configuration, receives the device's events for a few seconds, watches
 * its live video until it can write a snapshot, opens a door, lists the access cards, logs out and cleans up.
 *
 *   VELKOR_PASSWORD=... velkor-demo-host ADDRESS PORT USER [RTSP-URL]
 *
 * Without an RTSP URL it plays the device's first channel. The snapshot goes to VELKOR_SNAPSHOT, or to
 * velkor-snapshot.bmp in TMPDIR or /tmp.
 *
 * Every failure is told in words, and the program then ends with status 1. */
#define _POSIX_C_SOURCE 200809L /* nanosleep */

#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <velkor/velkor.h>

#define WAIT_MS 10000

static const char* Describe(int code) {
#define VK_ERROR_CASE(name, value, meaning) \
    case name: return meaning;
    switch (code) { VK_ERROR_LIST(VK_ERROR_CASE) }
#undef VK_ERROR_CASE
    return "the device refused, for a reason of its own";
}

static const char* DescribeLogin(int error) {
    switch (error) {
        case VK_LOGIN_ERROR_NONE: return "no reason given";
        case 1: return "the password is wrong";
        case 2: return "the user is unknown";
        case VK_LOGIN_ERROR_TIMEOUT: return "the device did not answer in time";
        case VK_LOGIN_ERROR_CONNECT_TIMEOUT:
        case VK_LOGIN_ERROR_CONNECT: return "no connection could be made";
        case VK_LOGIN_ERROR_BAD_REPLY: return "the answer was unreadable";
        case VK_LOGIN_ERROR_NO_PORT: return "the device named no port to log in on";
        default: return "the device refused the login";
    }
}

static int Fail(const char* what) {
    const int code = VK_GetLastError();
    fprintf(stderr, "%s failed: %s (%#x)\n", what, Describe(code), (unsigned)code);
    return 0;
}

static void OnLink(VK_HANDLE login, int kind, const char* address, int port, void* user) {
    (void)login;
    (void)user;
    printf("The link to %s:%d %s.\n", address, port, kind == VK_LINK_LOST ? "was lost" : "is back");
}

/* What the login task reports: 0 while it runs, 1 logged in, -1 failed. */
static atomic_int taskOutcome;

static void OnTaskResult(VK_HANDLE login, const char* address, int port, VK_BOOL loggedIn,
                         const LoginOutParam* info, void* user) {
    (void)login;
    (void)user;
    if (loggedIn) {
        printf("The login task reached %s:%d, a %s.\n", address, port, info->deviceType.type);
    } else {
        fprintf(stderr, "The login task failed: %s (%d).\n", DescribeLogin(info->error), info->error);
    }
    atomic_store(&taskOutcome, loggedIn ? 1 : -1);
}

static int LogInBlocking(const char* address, int port, const char* user, const char* password,
                         VK_HANDLE* login) {
    LoginInParam in;
    LoginOutParam out;
    memset(&in, 0, sizeof in);
    memset(&out, 0, sizeof out);
    in.dwSize = sizeof in;
    in.address = address;
    in.port = port;
    in.userName = user;
    in.password = password;
    in.autoReconnect = VK_TRUE;
    in.onDisconnect = OnLink;
    out.dwSize = sizeof out;

    *login = VK_Login(&in, &out);
    if (!*login) {
        /* A refusal's last error is the same number as out.error, which says more. */
        if (!out.error) return Fail("Logging in");
        fprintf(stderr, "Logging in failed: %s (%d).\n", DescribeLogin(out.error), out.error);
        return 0;
    }
    printf("Logged in to %s:%d from %s: a %s with %d alarm inputs and %d alarm outputs.\n", address, port,
           out.localAddress, out.deviceType.type, out.alarmInputCount, out.alarmOutputCount);
    return 1;
}

static int LogInAsTask(const char* address, int port, const char* user, const char* password,
                       VK_HANDLE* login) {
    StartLoginParam in;
    StartLoginResult out;
    const struct timespec tick = {0, 10 * 1000 * 1000};
    int waitedMs = 0;
    memset(&in, 0, sizeof in);
    in.dwSize = sizeof in;
    in.address = address;
    in.port = port;
    in.userName = user;
    in.password = password;
    in.onDisconnect = OnLink;
    in.onResult = OnTaskResult;
    in.taskId = 1;
    out.dwSize = sizeof out;

    atomic_store(&taskOutcome, 0);
    *login = VK_StartLogin(&in, &out);
    if (!*login) return Fail("Starting a login task");
    while (atomic_load(&taskOutcome) == 0 && waitedMs < 4 * WAIT_MS) {
        nanosleep(&tick, NULL);
        waitedMs += 10;
    }
    if (atomic_load(&taskOutcome) == 0) {
        VK_StopLogin(*login);
        fprintf(stderr, "The login task did not end in time.\n");
    }
    return atomic_load(&taskOutcome) == 1;
}

static int AskDeviceType(VK_HANDLE login) {
    static const char request[] = "{\"method\": \"magicBox.getDeviceType\"}";
    char reply[1024];
    TransmitInParam in;
    TransmitOutParam out;
    memset(&in, 0, sizeof in);
    memset(&out, 0, sizeof out);
    in.dwSize = sizeof in;
    in.json = request;
    in.jsonLength = (int32_t)strlen(request);
    out.dwSize = sizeof out;
    out.buffer = reply;
    out.bufferSize = (int32_t)sizeof reply - 1;

    if (!VK_TransmitInfo(login, &in, &out, WAIT_MS)) return Fail("Asking for the device type");
    reply[out.jsonLength] = '\0';
    printf("The device answers: %s\n", reply);
    return 1;
}

static int ShowConfiguration(VK_HANDLE login) {
    char text[4096];
    QueryConfigParam in;
    QueryConfigResult out;
    memset(&in, 0, sizeof in);
    memset(&out, 0, sizeof out);
    in.dwSize = sizeof in;
    in.name = "General";
    in.channel = VK_CONFIG_NO_CHANNEL;
    out.dwSize = sizeof out;
    out.buffer = text;
    out.bufferSize = (int32_t)sizeof text;

    if (!VK_QueryConfig(login, &in, &out, WAIT_MS)) return Fail("Reading the configuration \"General\"");
    printf("The configuration \"General\": %s", text);
    return 1;
}

#define EVENTS_WANTED 3

/* The events that have arrived. */
static atomic_int eventsSeen;

/* Runs on the library's event thread; what it is given lives only during the call. */
static void OnEvent(VK_HANDLE login, const char* code, const AlarmEventInfo* info, void* user) {
    static const char* const actions[] = {"stops", "starts", "pulses"};
    (void)login;
    (void)user;
    printf("Event %s %s, index %d, with %u bytes of detail.\n", code,
           info->action >= 0 && info->action <= 2 ? actions[info->action] : "happens", (int)info->index,
           (unsigned)info->detailSize);
    atomic_fetch_add(&eventsSeen, 1);
}

/* Subscribes to every event and waits a few seconds for some. A device may well have none to tell. */
static int ReceiveEvents(VK_HANDLE login) {
    EventSubscribeParam param;
    const struct timespec tick = {0, 20 * 1000 * 1000};
    int waitedMs = 0;
    VK_HANDLE subscription;
    memset(&param, 0, sizeof param);
    param.dwSize = sizeof param;
    param.codes.dwSize = sizeof param.codes;
    snprintf(param.codes.codes, sizeof param.codes.codes, "All");
    param.callback = OnEvent;

    subscription = VK_Subscribe(login, &param, NULL, WAIT_MS);
    if (!subscription) return Fail("Subscribing to events");
    while (atomic_load(&eventsSeen) < EVENTS_WANTED && waitedMs < 3000) {
        nanosleep(&tick, NULL);
        waitedMs += 20;
    }
    if (!VK_StopSubscribe(subscription)) return Fail("Ending the subscription");
    printf("%d events arrived.\n", atomic_load(&eventsSeen));
    return 1;
}

/* The packets that the play has delivered. */
static atomic_ulong packetsSeen;

static void OnPacket(VK_HANDLE play, const uint8_t* data, uint32_t length, int32_t dataType, void* user) {
    (void)play;
    (void)data;
    (void)length;
    (void)dataType;
    (void)user;
    atomic_fetch_add(&packetsSeen, 1);
}

/* Plays `url`, or the device's first channel without one, until the first picture has been decoded, and
 * writes that picture to `snapshotPath`. */
static int WatchAndSnapshot(VK_HANDLE login, const char* url, const char* snapshotPath) {
    RealPlayUrlQuery query;
    RealPlayUrl playUrl;
    RealPlayParam param;
    CapturePictureParam capture;
    int window = 0; /* the play library is handed its address, and shows nothing in it */
    const struct timespec tick = {0, 20 * 1000 * 1000};
    int waitedMs = 0;
    int captured = 0;
    int stopped;
    VK_HANDLE play;
    memset(&query, 0, sizeof query);
    memset(&playUrl, 0, sizeof playUrl);
    memset(&param, 0, sizeof param);
    memset(&capture, 0, sizeof capture);
    playUrl.dwSize = sizeof playUrl;

    if (url) {
        snprintf(playUrl.url, sizeof playUrl.url, "%s", url);
    } else {
        query.dwSize = sizeof query;
        query.channel = 0;
        query.subtype = 0;
        if (!VK_QueryRealPlayURL(login, &query, &playUrl)) return Fail("Asking for the live-view URL");
    }
    param.dwSize = sizeof param;
    param.url = &playUrl;
    param.callback = OnPacket;
    param.window = &window;
    play = VK_RealPlay(login, &param, 0);
    if (!play) return Fail("Starting live view");
    printf("Playing %s.\n", playUrl.url);

    capture.dwSize = sizeof capture;
    capture.path = snapshotPath;
    while (!(captured = VK_CapturePicture(play, &capture)) && waitedMs < WAIT_MS) {
        nanosleep(&tick, NULL);
        waitedMs += 20;
    }
    if (captured) {
        printf("%lu packets arrived; the snapshot is in %s.\n", atomic_load(&packetsSeen), snapshotPath);
    } else {
        Fail("Taking a snapshot");
    }
    stopped = VK_StopRealPlay(play);
    if (stopped != VK_OK) {
        fprintf(stderr, "Stopping live view failed: %s (%#x)\n", Describe(stopped), (unsigned)stopped);
        return 0;
    }
    return captured;
}

static int OpenDoor(VK_HANDLE login, int door) {
    OpenDoorParam open;
    ControlDeviceParam control;
    memset(&open, 0, sizeof open);
    memset(&control, 0, sizeof control);
    open.dwSize = sizeof open;
    open.doorIndex = door;
    open.openType = VK_DOOR_OPEN_REMOTE;
    open.remoteCheckCode = -1;
    control.dwSize = sizeof control;
    control.type = VK_CONTROL_OPEN_DOOR;
    control.data = &open;

    if (!VK_ControlDevice(login, &control, NULL, WAIT_MS)) return Fail("Opening the door");
    printf("Door %d is open.\n", door);
    return 1;
}

#define CARDS_PER_BATCH 16

static int ListCards(VK_HANDLE login) {
    static RecordAccessControlCard cards[CARDS_PER_BATCH];
    RecordFindParam find;
    RecordFindResult opened;
    RecordFindNextParam next;
    RecordFindNextResult found;
    VK_HANDLE search;
    int i;
    memset(&find, 0, sizeof find);
    memset(&opened, 0, sizeof opened);
    find.dwSize = sizeof find;
    find.recordType = VK_RECORD_CARD;
    find.condition = NULL; /* every card */
    opened.dwSize = sizeof opened;

    search = VK_FindRecordSet(login, &find, &opened, WAIT_MS);
    if (!search) return Fail("Searching the cards");
    memset(cards, 0, sizeof cards);
    for (i = 0; i < CARDS_PER_BATCH; ++i)
        cards[i].dwSize = sizeof cards[i]; /* the first one's is the stride */
    next.dwSize = sizeof next;
    next.count = CARDS_PER_BATCH;
    found.dwSize = sizeof found;
    found.records = cards;
    found.capacity = CARDS_PER_BATCH;
    found.returnedCount = 0;
    if (!VK_FindNextRecordSet(search, &next, &found, WAIT_MS)) {
        Fail("Fetching the cards");
        VK_FindCloseRecordSet(search);
        return 0;
    }
    printf("The first %d cards on the device:\n", (int)found.returnedCount);
    for (i = 0; i < found.returnedCount; ++i)
        printf("  %s of %s (%s)\n", cards[i].cardNumber, cards[i].userId, cards[i].cardName);
    if (!VK_FindCloseRecordSet(search)) return Fail("Ending the search");
    return 1;
}

int main(int argc, char** argv) {
    const char* password = getenv("VELKOR_PASSWORD");
    const char* snapshotPath = getenv("VELKOR_SNAPSHOT");
    const char* temporary = getenv("TMPDIR");
    char defaultPath[4096];
    VK_HANDLE blocking = NULL;
    VK_HANDLE task = NULL;
    int port;
    int ok;

    if ((argc != 4 && argc != 5) || (port = atoi(argv[2])) <= 0 || port > 65535) {
        fprintf(stderr, "usage: VELKOR_PASSWORD=... %s ADDRESS PORT USER [RTSP-URL]\n", argv[0]);
        return 2;
    }
    if (!snapshotPath || !*snapshotPath) {
        snprintf(defaultPath, sizeof defaultPath, "%s/velkor-snapshot.bmp",
                 temporary && *temporary ? temporary : "/tmp");
        snapshotPath = defaultPath;
    }
    if (!password) {
        fprintf(stderr, "Set VELKOR_PASSWORD to the password of %s.\n", argv[3]);
        return 2;
    }
    if (!VK_Startup(0)) {
        Fail("Starting the library");
        return 1;
    }
    printf("velkor %#x started.\n", (unsigned)VK_GetSDKVersion());

    ok = LogInBlocking(argv[1], port, argv[3], password, &blocking) && AskDeviceType(blocking) &&
         ShowConfiguration(blocking) && ReceiveEvents(blocking) &&
         WatchAndSnapshot(blocking, argc == 5 ? argv[4] : NULL, snapshotPath) && OpenDoor(blocking, 0) &&
         ListCards(blocking) && LogInAsTask(argv[1], port, argv[3], password, &task) && AskDeviceType(task);

    if (blocking) VK_Logout(blocking);
    if (task) VK_Logout(task); /* a task that failed has closed its handle already */
    if (VK_Cleanup() != VK_OK) {
        fprintf(stderr, "Cleaning up failed.\n");
        ok = 0;
    }
    puts(ok ? "Logged out and cleaned up." : "The demo failed.");
    return ok ? 0 : 1;
}
