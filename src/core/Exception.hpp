#pragma once
// kx::Exception and the stream errors live in the platform layer, which
// raises them too; this header stays until every include names that one.
#include "platform/Exception.hpp"
