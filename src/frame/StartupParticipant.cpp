/*
 * Fetches the participant list that belongs to the current run.
 */
#include "frame/StartupParticipant.h"

#include "platform/core/Runtime.h"

StartupParticipants& StartupParticipants::Run() { return Runtime::Current().RunLocal<StartupParticipants>(); }
