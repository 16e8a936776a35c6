// Placeholder translation unit so the platform library has a source file
// until its parts land.
namespace kx::platform {}
