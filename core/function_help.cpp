// The catalog's parameter help texts, shown after a function's name.
#include "core/function_id.h"

#include <array>
#include <initializer_list>

namespace vantrel {
namespace {

// One row of the explicit list below. The text is a view of a string literal, which lives for the
// whole program, so neither the rows nor the table built from them copy any characters.
struct HelpEntry {
  uint8_t id;
  std::u16string_view text;
};

// The texts the catalog has always shown, by id.
constexpr HelpEntry kHelp[] = {
    {FunctionId::NPr, u"items, number"},
    {FunctionId::NCr, u"items, number"},
    {FunctionId::Mod, u"number1, number2"},
    {FunctionId::Round, u"number, [digits]"},
    {FunctionId::PolishNumber, u"n"},
    {FunctionId::Identity, u"n"},
    {FunctionId::List, u"n"},
    {FunctionId::Matrix, u"n"},
    {FunctionId::Char, u"text"},
    {FunctionId::Message, u"text"},
    {FunctionId::Extract, u"list, start, [length]"},
    {FunctionId::Delete, u"list, start, [length]"},
    {FunctionId::Date, u"var"},
    {FunctionId::Trace, u"var"},
    {FunctionId::NormalPdf, u"x, mu, sigma"},
    {FunctionId::NormalCdf, u"lower, upper, mu, sigma"},
    {FunctionId::InverseNormal, u"p"},
    // The density takes the point and the degrees of freedom, like ChiSquarePdf
    // (not a probability, as the neighbouring InverseNormal does).
    {FunctionId::StudentTPdf, u"x, df"},
    {FunctionId::StudentTCdf, u"lower, upper, df"},
    {FunctionId::ChiSquareCdf, u"lower, upper, df"},
    {FunctionId::ChiSquarePdf, u"x, df"},
    {FunctionId::FPdf, u"x, numerator df, denominator df"},
    {FunctionId::FCdf, u"lower, upper, numerator df, denominator df"},
    {FunctionId::BinomialPdf, u"n, p, x"},
    {FunctionId::BinomialCdf, u"n, p, x"},
    {FunctionId::PoissonPdf, u"mu, x"},
    {FunctionId::PoissonCdf, u"mu, x"},
    {FunctionId::GeoPdf, u"p, x"},
    {FunctionId::GeoCdf, u"p, x"},
    {FunctionId::Coefficient, u"expression, var, degree"},
    {FunctionId::Degree, u"expression, var"},
    {FunctionId::Apart, u"expression, var"},
    {FunctionId::IsPoly, u"expression, var"},
    {FunctionId::Left, u"expression"},
    {FunctionId::Right, u"expression"},
    {FunctionId::Variables, u"expression"},
    {FunctionId::Expand, u"expression"},
    {FunctionId::Factor, u"expression"},
    {FunctionId::Together, u"expression"},
    {FunctionId::String, u"expression"},
    {FunctionId::Length, u"expression"},
    {FunctionId::Return, u"expression"},
    {FunctionId::Number, u"expression"},
    {FunctionId::IsNumber, u"expression"},
    {FunctionId::IsList, u"expression"},
    {FunctionId::IsMatrix, u"expression"},
    {FunctionId::Plot, u"expression"},
    {FunctionId::Plot3D, u"expression"},
    {FunctionId::Part, u"expression, index"},
    {FunctionId::Error, u"message"},
    {FunctionId::Constant, u"name, [units]"},
    {FunctionId::Choose, u"test1, value1, test2, value2, ..."},
    {FunctionId::D, u"function, var, n=1"},
    {FunctionId::SimpleLimit, u"function, var, value, direction=0"},
    {FunctionId::NIntegrate, u"function, x, a, b"},
    {FunctionId::Sum, u"function, x, min, max"},
    {FunctionId::Product, u"function, x, min, max"},
    {FunctionId::Gcd, u"integer1, integer2"},
    {FunctionId::Lcm, u"integer1, integer2"},
    {FunctionId::Quotient, u"p, q, x"},
    {FunctionId::Remainder, u"p, q, x"},
    {FunctionId::PolyDivide, u"p, q, x"},
    {FunctionId::Solve, u"function, var"},
    {FunctionId::Eval, u"function, var, value"},
    {FunctionId::Det, u"matrix"},
    {FunctionId::Transpose, u"matrix"},
    {FunctionId::RowReduce, u"matrix"},
    {FunctionId::Eigenvalues, u"matrix"},
    {FunctionId::QR, u"matrix"},
    {FunctionId::Cholesky, u"matrix"},
    {FunctionId::LU, u"matrix"},
    {FunctionId::SVD, u"matrix"},
    {FunctionId::Inverse, u"matrix"},
    {FunctionId::Eigenvectors, u"matrix"},
    {FunctionId::ImagePlot, u"matrix"},
    {FunctionId::MatrixPower, u"matrix, n"},
    {FunctionId::Reshape, u"matrix, rows, columns"},
    {FunctionId::Insert, u"list, item, n"},
    {FunctionId::Dot, u"vector1, vector2"},
    {FunctionId::Cross, u"vector1, vector2"},
    {FunctionId::CheckBox, u"var, [checked]"},
    {FunctionId::Scroll, u"var, min, max, [step]"},
    {FunctionId::ListPlot, u"x_list, y_list"},
    {FunctionId::ListPlot3D, u"x_list, y_list, z_list"},
    {FunctionId::Loop, u"var, start, end, [step]"},
    {FunctionId::If, u"condition"},
    {FunctionId::ElseIf, u"condition"},
    {FunctionId::While, u"condition"},
    {FunctionId::Include, u"file"},
    {FunctionId::Size, u"list_matrix"},
    {FunctionId::LoadList, u"file_name"},
    {FunctionId::LoadMatrix, u"file_name"},
    {FunctionId::Random, u"min, max"},
    {FunctionId::Append, u"a, b"},
    {FunctionId::Call, u"name, parameter1, ..."},
    {FunctionId::Function, u"name, parameter1, ..."},
    {FunctionId::Sort, u"list"},
    {FunctionId::Reverse, u"list"},
};

// Builds one slot for each of the 256 values a uint8_t id can take, during constant evaluation.
// Every slot starts as an empty view, and that is what functionHelp returns for an id the catalog
// gives no help. Groups of ids that share a text are filled first. The kHelp rows are applied
// last, so they win for any id that is set both ways.
constexpr std::array<std::u16string_view, 256> buildHelpTable() {
  std::array<std::u16string_view, 256> table{};
  // Functions of one number: the elementary functions and the number parts.
  for (int id = FunctionId::Cos; id <= FunctionId::Exp; ++id) table[id] = u"x";
  // Chained assignment: both IPart and FPart receive x, the same text as the one-number functions
  // of the loop above.
  table[FunctionId::IPart] = table[FunctionId::FPart] = u"x";
  // Re, Im, Arg and Conj show z rather than x. The loop reads each id from the braced list as a
  // uint8_t, the type used to index the slots.
  for (uint8_t id : {FunctionId::Re, FunctionId::Im, FunctionId::Arg, FunctionId::Conj})
    table[id] = u"z";
  table[FunctionId::Factorial] = u"n";
  table[FunctionId::Numerator] = table[FunctionId::Denominator] = u"expression";
  table[FunctionId::Simplify] = u"expression";
  table[FunctionId::Integrate] = u"function, var, [lower, upper]";
  table[FunctionId::SimpleIntegrate] = u"function, var";
  // Each id is a uint8_t, so every index falls within the 256 slots. If kHelp lists an id twice,
  // the text of the later row is the one that stays.
  for (const HelpEntry& entry : kHelp) table[entry.id] = entry.text;
  return table;
}
// constexpr forces buildHelpTable to run during compilation. The table therefore exists before any
// code runs and needs no guarded initialisation, and an out-of-range write in the builder would
// stop compilation.
constexpr std::array<std::u16string_view, 256> kHelpById = buildHelpTable();

}  // namespace

// A plain array index with no bounds check, since every uint8_t has a slot. The returned view
// stays valid because it points into a literal.
WStringView functionHelp(uint8_t id) { return kHelpById[id]; }

}  // namespace vantrel
