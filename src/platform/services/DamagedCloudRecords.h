#pragma once
// Cloud saved games that were damaged and set aside: every backend that moves a
// damaged record out of the way (the cloud folder, or a copy of the server's
// record kept beside it) reports here, so the game can tell the player instead
// of leaving it to the log. A report names the file the damaged record was kept
// as. The background workers hand their reports to the main thread.

#include "platform/core/CountedReports.h"

namespace zorvik {

class DamagedCloudRecords : public CountedReports<DamagedCloudRecords> {};

}  // namespace zorvik
