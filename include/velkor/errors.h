/* The codes that VK_GetLastError returns. */
#ifndef VELKOR_ERRORS_H
#define VELKOR_ERRORS_H

#include <velkor/base.h>

/* Error codes have the top bit set; they are best printed with "%#x". */
#define VK_ERROR_CODE(number) (INT32_MIN + (number))

/* Calls X(name, code, meaning) for each code, so that a host can build its own table of messages.
 *
 * A call that fails returns VK_FALSE, NULL or -1 (as its comment says) and leaves one of these codes for
 * VK_GetLastError, on the thread that made the call. VK_ERROR_FAILED (-1) is the one code without the top
 * bit: the device answered "no" and gave no reason that the library knows, or a step before the request
 * (such as finding the object to work on) failed without a reason of its own. A device's refusal can also
 * arrive as a code that is not listed, VK_ERROR_CODE(n) with n from 0x018 to 0x52C: each stands for one of
 * the device's own error codes, and is best shown to the user with the number that it carries. */
/* clang-format off */
#define VK_ERROR_LIST(X) \
    X(VK_OK,                       0,                    "no error") \
    X(VK_ERROR_FAILED,             -1,                   "the device refused, or the request could not be made") \
    X(VK_ERROR_SYSTEM,             VK_ERROR_CODE(0x001), "out of memory or of another system resource") \
    X(VK_ERROR_TIMEOUT,            VK_ERROR_CODE(0x002), "the device did not reply in time") \
    X(VK_ERROR_INVALID_HANDLE,     VK_ERROR_CODE(0x004), "the handle is unknown or already closed") \
    X(VK_ERROR_SEND,               VK_ERROR_CODE(0x005), "the request could not be sent") \
    X(VK_ERROR_CLOSE_STREAM,       VK_ERROR_CODE(0x006), "the stream would not close") \
    X(VK_ERROR_INVALID_PARAM,      VK_ERROR_CODE(0x007), "an argument is null, too short or out of range") \
    X(VK_ERROR_STARTUP,            VK_ERROR_CODE(0x008), "the library could not start") \
    X(VK_ERROR_CLEANUP,            VK_ERROR_CODE(0x009), "the library could not release everything") \
    X(VK_ERROR_NO_RENDER,          VK_ERROR_CODE(0x00A), "no renderer could be had for the window") \
    X(VK_ERROR_OPEN_RENDER,        VK_ERROR_CODE(0x00B), "the renderer would not open") \
    X(VK_ERROR_CLOSE_RENDER,       VK_ERROR_CODE(0x00C), "the renderer would not close") \
    X(VK_ERROR_ALREADY_SAVING,     VK_ERROR_CODE(0x011), "the play is being saved already") \
    X(VK_ERROR_NOT_SAVING,         VK_ERROR_CODE(0x012), "the play is not being saved") \
    X(VK_ERROR_BAD_REPLY,          VK_ERROR_CODE(0x015), "the reply is missing, unreadable or negative") \
    X(VK_ERROR_BUFFER_TOO_SMALL,   VK_ERROR_CODE(0x016), "the result does not fit the buffer") \
    X(VK_ERROR_INVALID_TYPE,       VK_ERROR_CODE(0x017), "the operation type or format is out of range") \
    X(VK_ERROR_NO_AUDIO_RENDER,    VK_ERROR_CODE(0x01B), "there is no local audio renderer") \
    X(VK_ERROR_NO_SOUND,           VK_ERROR_CODE(0x01C), "no play has its sound on") \
    X(VK_ERROR_UNSUPPORTED,        VK_ERROR_CODE(0x04F), "the device does not offer this") \
    X(VK_ERROR_LOGIN_TIMEOUT,      VK_ERROR_CODE(0x066), "the device did not answer the login in time") \
    X(VK_ERROR_CONNECT,            VK_ERROR_CODE(0x06B), "no connection to the device could be made") \
    X(VK_ERROR_OPEN_SOUND,         VK_ERROR_CODE(0x078), "the sound output would not open") \
    X(VK_ERROR_CLOSE_SOUND,        VK_ERROR_CODE(0x079), "the sound output would not close") \
    X(VK_ERROR_SET_VOLUME,         VK_ERROR_CODE(0x07A), "the renderer refused the volume") \
    X(VK_ERROR_SET_EFFECT,         VK_ERROR_CODE(0x07B), "the renderer refused the colour values") \
    X(VK_ERROR_CAPTURE,            VK_ERROR_CODE(0x07D), "there is no picture, or it could not be written") \
    X(VK_ERROR_LOGOUT,             VK_ERROR_CODE(0x15D), "the session would not close") \
    X(VK_ERROR_NO_OBJECT,          VK_ERROR_CODE(0x181), "the device would not create the object to work on") \
    X(VK_ERROR_BAD_SEALED_REPLY,   VK_ERROR_CODE(0x183), "the reply to an encrypted request is unreadable") \
    X(VK_ERROR_OPEN_LOG,           VK_ERROR_CODE(0x1A6), "the log could not be opened") \
    X(VK_ERROR_INVALID_SIZE,       VK_ERROR_CODE(0x1A7), "a list or one of its entries has no dwSize") \
    X(VK_ERROR_OPEN_FILE,          VK_ERROR_CODE(0x3EA), "the file cannot be opened") \
    X(VK_ERROR_BAD_FILE,           VK_ERROR_CODE(0x3EB), "no file is named, or it is empty or unreadable") \
    X(VK_ERROR_NO_LOGIN_PORT,      VK_ERROR_CODE(0x3ED), "the device named no port to log in on") \
    X(VK_ERROR_TALK_NOT_OPEN,      VK_ERROR_CODE(0x3F0), "the talk's media is not open yet") \
    X(VK_ERROR_ALREADY_BROADCAST,  VK_ERROR_CODE(0x3F1), "the device is already in the broadcast") \
    X(VK_ERROR_BUILD_PARAMS,       VK_ERROR_CODE(0x3F2), "the request's parameters could not be built") \
    X(VK_ERROR_READ_PARAMS,        VK_ERROR_CODE(0x3F3), "the reply's parameters could not be read") \
    X(VK_ERROR_ENCRYPT,            VK_ERROR_CODE(0x3F7), "the request could not be encrypted") \
    X(VK_ERROR_DECRYPT,            VK_ERROR_CODE(0x3FE), "the reply could not be decrypted")
/* clang-format on */

#define VK_ERROR_ENUMERATOR(name, code, meaning) name = (code),
enum { VK_ERROR_LIST(VK_ERROR_ENUMERATOR) };
#undef VK_ERROR_ENUMERATOR

#endif
