#pragma once

namespace velorin {

// Processor cores as the system reports them, read once per process; 1 when unknown.
int ProcessorCoreCount();

}  // namespace velorin
