#pragma once
// The one registration entry point of the process: every subsystem's
// classes, option sets and script commands, in subsystem order. The server,
// the test fixtures and the fuzz targets call it; nothing else picks its own
// subset of the area functions.

namespace kx {

// Registers, in this order:
//   1. the object base (registerObjects),
//   2. the case elements (registerCaseElements),
//   3. the tools' application options (registerApplicationOptions),
//   4. the script commands (registerScriptActions).
// Each builds on the object base, and the order is behaviour: class lists
// keep it and the first name or keyword match wins. The case elements come
// before the application options because the bus declares its rows of the
// global field table only for names no one has taken yet, and some option
// sets give their own rows names the bus uses too (the QV options'
// "qvMinVolt" beside the bus's QVMinVolt): registered after the options, the
// bus would lose those rows and write those columns of an auxiliary file
// without their names. The first call does the work; later calls do nothing.
void registerAll();

}  // namespace kx
