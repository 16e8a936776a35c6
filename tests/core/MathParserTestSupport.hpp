#pragma once
// Helpers shared by the expression-language tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "core/expr/MathParser.hpp"

namespace kx::expr_test {

inline ExpressionValue eval(std::string_view text) {
    return CompileExpression(text)->Evaluate();
}

// The text of the error a compile raises, or "<compiled>".
inline std::string compileError(std::string_view text) {
    try {
        CompileExpression(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<compiled>";
}

inline std::string describe(const ExpressionValue& v) {
    switch (v.index()) {
        case 1:
            return "integer " + std::to_string(std::get<int32_t>(v));
        case 2: {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "float %.17g", std::get<double>(v));
            return buffer;
        }
        case 3:
            return "string '" + std::get<std::string>(v) + "'";
        default:
            return "Null";
    }
}

// Same type and value; floats within 4 ulps, NaN equal to NaN, signs of
// infinities and zeros compared.
inline ::testing::AssertionResult sameValue(const ExpressionValue& actual,
                                            const ExpressionValue& expected) {
    if (actual.index() != expected.index())
        return ::testing::AssertionFailure()
               << describe(actual) << " instead of " << describe(expected);
    if (actual.index() == 2) {
        const double a = std::get<double>(actual);
        const double e = std::get<double>(expected);
        const bool ok = (std::isnan(a) && std::isnan(e)) || (std::isinf(e) && a == e) ||
                        (e == 0.0 && a == 0.0 && std::signbit(a) == std::signbit(e)) ||
                        (std::isfinite(e) && e != 0.0 &&
                         ::testing::internal::FloatingPoint<double>(a).AlmostEquals(
                             ::testing::internal::FloatingPoint<double>(e)));
        if (!ok)
            return ::testing::AssertionFailure()
                   << describe(actual) << " instead of " << describe(expected);
        return ::testing::AssertionSuccess();
    }
    if (actual != expected)
        return ::testing::AssertionFailure()
               << describe(actual) << " instead of " << describe(expected);
    return ::testing::AssertionSuccess();
}

struct ValueCase {
    const char* text;
    ExpressionValue expected;
};

inline void checkValues(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        IExpressionRef e;
        try {
            e = CompileExpression(c.text);
        } catch (const std::exception& ex) {
            ADD_FAILURE() << "compile failed: " << ex.what();
            continue;
        }
        const ExpressionValue v = e->Evaluate();
        EXPECT_FALSE(e->GetEvaluationError()) << e->GetEvaluationErrorMessage();
        EXPECT_TRUE(sameValue(v, c.expected));
    }
}

}  // namespace kx::expr_test
