#pragma once

#include "RTP/render/RenderManagerMdl.h"
#include "RTP/talk/TalkFunMdl.h"
#include "Rtsp/RealPlayFunMdl.h"
#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/AlarmFunMdl.h"
#include "core/DeviceFunMdl.h"
#include "core/Manager.h"
#include "management/config/ConfigFunMdl.h"
#include "management/control/ControlFunMdl.h"
#include "management/file/FileManagerMdl.h"
#include "management/log/QueryLogFunMdl.h"
#include "management/matrix/MatrixFunMdl.h"
#include "management/user/UserMgrFunMdl.h"

namespace VELKOR {

// The manager and its twelve modules, in the order in which they are started, stopped and asked to release a
// device. A module that needs another is handed a reference here, and must not use it while being
// constructed.
struct Library {
    CManager manager;

    CDeviceFunMdl device{manager};

    CConfigFunMdl config{manager};

    CRealPlayFunMdl realPlay{manager, renders};

    CMatrixFunMdl matrix{manager};

    CQueryLogFunMdl log{manager};

    CAlarmFunMdl alarm{manager};

    CUserMgrFunMdl users{manager};

    CControlFunMdl control{manager};

    CRenderManagerMdl renders{manager};

    CTalkFunMdl talk{manager, renders};

    CFileManagerMdl files{manager};

    CAccessFunMdl access{manager};
};

// Made on first use.
Library& TheLibrary();

}  // namespace VELKOR
