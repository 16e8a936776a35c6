// Feeds arbitrary texts to the expression compiler and evaluates what
// compiles, with one variable of each type bound.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/expr/MathParser.hpp"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool bound = [] {
        DefineIntegerVariable("n", std::make_shared<int32_t>(7));
        DefineFloatVariable("x1", std::make_shared<double>(2.5));
        DefineStringVariable("s", std::make_shared<std::string>("Bus 12"));
        return true;
    }();
    (void)bound;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IExpressionRef expression;
    try {
        expression = CompileExpression(text);
    } catch (const std::exception&) {
        return 0;  // a compile error is a valid answer to a bad text
    }
    // Evaluation reports failures through its error flag and never throws.
    expression->Evaluate();
    expression->Evaluate();
    return 0;
}
