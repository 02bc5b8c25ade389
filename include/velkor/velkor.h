/* velkor: manages networked cameras, door stations, access controllers and alarm panels.
 * This is the one header that a host includes; base.h states the conventions. */
#ifndef VELKOR_VELKOR_H
#define VELKOR_VELKOR_H

#include <velkor/access.h>
#include <velkor/alarm.h>
#include <velkor/authorities.h>
#include <velkor/base.h>
#include <velkor/capabilities.h>
#include <velkor/config.h>
#include <velkor/control.h>
#include <velkor/errors.h>
#include <velkor/event_log.h>
#include <velkor/events.h>
#include <velkor/files.h>
#include <velkor/library.h>
#include <velkor/live.h>
#include <velkor/logs.h>
#include <velkor/record_types.h>
#include <velkor/records.h>
#include <velkor/session.h>
#include <velkor/state.h>
#include <velkor/talk.h>
#include <velkor/times.h>
#include <velkor/upgrade.h>
#include <velkor/users.h>
#include <velkor/wireless.h>

#endif
