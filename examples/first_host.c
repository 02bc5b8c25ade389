/* Logs in to a device, prints what it is and logs out.
 *   VELKOR_PASSWORD=... velkor-first-host ADDRESS PORT USER */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <velkor/velkor.h>

int main(int argc, char** argv) {
    LoginInParam in;
    LoginOutParam out;
    DeviceVersionInfo version;
    QueryStateInParam question;
    QueryStateOutParam answer;
    VK_HANDLE login;
    int ok;

    if (argc != 4 || !getenv("VELKOR_PASSWORD")) {
        fprintf(stderr, "usage: VELKOR_PASSWORD=... %s ADDRESS PORT USER\n", argv[0]);
        return 2;
    }
    if (!VK_Startup(0)) return 1;

    /* Every structure is zeroed and says its own size. */
    memset(&in, 0, sizeof in);
    in.dwSize = sizeof in;
    in.address = argv[1];
    in.port = atoi(argv[2]);
    in.userName = argv[3];
    in.password = getenv("VELKOR_PASSWORD");
    memset(&out, 0, sizeof out);
    out.dwSize = sizeof out;

    login = VK_Login(&in, &out);
    ok = login != NULL;
    if (ok) {
        memset(&version, 0, sizeof version);
        version.dwSize = sizeof version;
        memset(&question, 0, sizeof question);
        question.dwSize = sizeof question;
        question.type = VK_STATE_VERSION;
        memset(&answer, 0, sizeof answer);
        answer.dwSize = sizeof answer;
        answer.buffer = &version;
        answer.bufferLength = sizeof version;

        ok = VK_QueryState(login, &question, &answer, 5000);
        if (ok)
            printf("%s, serial number %s, software %s\n", out.deviceType.type, version.serialNumber,
                   version.softwareVersion);
        VK_Logout(login);
    }
    if (!ok) fprintf(stderr, "failed: %#x (login error %d)\n", (unsigned)VK_GetLastError(), out.error);
    VK_Cleanup();
    return ok ? 0 : 1;
}
