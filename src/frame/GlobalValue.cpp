/*
 * Fetches the GlobalValue through the current Runtime's run-local lookup.
 */
#include "frame/GlobalValue.h"

#include "platform/core/Runtime.h"

GlobalValue& GlobalValue::Run() { return Runtime::Current().RunLocal<GlobalValue>(); }
