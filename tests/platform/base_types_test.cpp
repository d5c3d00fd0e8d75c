// Types of the base library: the defaults, bounds and scales of the
// variable types, the parameter types, and the valid lists and defaults of
// the option types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ferrant.h"

namespace {

// What the models rely on besides the bounds holding the default.
enum class Rule {
  Signed,     // changes sign in use: a negative lower bound
  Divisor,    // divided by or copied into a reference: default above 0, lower bound 0 or more
  NonNeg,     // lower bound 0
  Fraction,   // within [0, 1]
  Unbounded,  // percentages, curve coordinates, plain numbers
};

// One row of expectations, written by hand and compared with a freshly built object. The value and
// scale are compared with EXPECT_EQ, so they have to be the very doubles the type sets, not
// rounded ones.
struct VariableCase {
  const char* name;
  // The concrete type is hidden behind the base pointer, so one vector can hold rows for unrelated
  // types. The object is also deleted through that base pointer.
  std::function<std::unique_ptr<ZQ_REALVARIABLE>()> make;
  double value;
  double scale;
  Rule rule;
};

// The lambda captures nothing, since T alone decides what it builds. T needs a default constructor
// and a pointer that converts to ZQ_REALVARIABLE; a type that fails either does not compile as a
// row.
template <class T>
VariableCase Var(const char* name, double value, double scale, Rule rule) {
  return {name, [] { return std::unique_ptr<ZQ_REALVARIABLE>(new T()); }, value, scale, rule};
}
// #T makes the type's own spelling the trace name, and Rule:: is put before the last argument, so
// rows can say plain Signed or Divisor.
#define VAR(T, value, scale, rule) Var<T>(#T, value, scale, Rule::rule)

// The table is built on the first call and then shared, so nothing here runs during static
// initialization. A type is covered by the rule checks only if it has a row here.
const std::vector<VariableCase>& VariableCases() {
  static const std::vector<VariableCase> cases = {
      // °C, with absolute zero as the lower bound; K where absolute.
      VAR(ZQ_TEMPERATURE, 25.0, 100.0, Signed),
      VAR(ZQ_TEMPERATURE_ABS, 298.15, 100.0, Divisor),
      VAR(ZQ_REFTEMP, 298.15, 100.0, Divisor),
      VAR(ZQ_TEMP_DIFF, 0.0, 1.0, Signed),
      VAR(ZQ_PRESSURE, 1.01325, 1.0, Divisor),
      VAR(ZQ_PRESS_DIFF, 0.0, 1.0, Signed),
      VAR(ZQ_PRESS_DROP, 0.0, 1.0, Signed),
      VAR(ZQ_PRESS_RISE, 0.0, 1.0, Signed),
      VAR(ZQ_PRESS_DROP_COEFF, 1.0, 1.0, Divisor),
      VAR(ZQ_PRESS_DROP_COEFF2, 1.0, 1.0, Divisor),
      VAR(ZQ_FLOW_MOL, 10.0, 100.0, Signed),
      VAR(ZQ_FLOW_MOL_, 0.0, 1.0, Signed),
      VAR(ZQ_FLOW_MOL_LIQ, 10.0, 100.0, NonNeg),
      VAR(ZQ_FLOW_MOL_VAP, 10.0, 100.0, NonNeg),
      VAR(ZQ_FLOW_MOL_REV, 10.0, 100.0, Signed),
      VAR(ZQ_FLOW_MOL_LIQ_REV, 10.0, 100.0, Signed),
      VAR(ZQ_FLOW_MOL_VAP_REV, 10.0, 100.0, Signed),
      VAR(ZQ_FLOW_MASS, 1000.0, 1000.0, NonNeg),
      VAR(ZQ_FLOW_MASS_, 1000.0, 1000.0, Signed),
      VAR(ZQ_FLOW_MASS_LIQ, 1000.0, 1000.0, NonNeg),
      VAR(ZQ_FLOW_MASS_VAP, 1000.0, 1000.0, NonNeg),
      VAR(ZQ_FLOW_MASS_REV, 1000.0, 1000.0, Signed),
      VAR(ZQ_FLOW_VOL, 1.0, 1.0, Divisor),
      VAR(ZQ_FLOW_VOL_LIQ, 1.0, 1.0, Divisor),
      VAR(ZQ_FLOW_VOL_VAP, 1.0, 1.0, Divisor),
      VAR(ZQ_FLOW_VOL_REV, 1.0, 1.0, Signed),
      VAR(ZQ_FLOW_VOL_RPM, 0.01, 0.01, Unbounded),
      VAR(ZQ_FLUX_MASS, 100.0, 100.0, Divisor),
      VAR(ZQ_MOLEFRACTION, 0.5, 1.0, Fraction),
      VAR(ZQ_MOLEFRACTION_WIDE, 0.5, 1.0, Signed),
      VAR(ZQ_MASSFRACTION, 0.5, 1.0, Fraction),
      VAR(ZQ_FRACTION, 0.5, 1.0, Fraction),
      VAR(ZQ_FRACTIONPOSNEG, 0.0, 1.0, Signed),
      VAR(ZQ_LIQFRACTION, 0.5, 1.0, Fraction),
      VAR(ZQ_VAPFRACTION, 0.5, 1.0, Fraction),
      VAR(ZQ_VAPFRACTION_WIDE, 0.5, 1.0, Signed),
      VAR(ZQ_ENTH_MOL, 0.0, 0.1, Signed),
      VAR(ZQ_ENTH_MOL_LIQ, 0.0, 0.1, Signed),
      VAR(ZQ_ENTH_MOL_VAP, 0.0, 0.1, Signed),
      VAR(ZQ_ENTH_MOL_SOL, 0.0, 0.1, Signed),
      VAR(ZQ_ENTH_MASS, 0.0, 1.0, Signed),
      VAR(ZQ_ENTHFLOW, 0.0, 1.0, Signed),
      VAR(ZQ_HOLDUP_HEAT, 0.0, 1.0, Signed),
      VAR(ZQ_ENTR_MOL, 0.0, 100.0, Signed),
      VAR(ZQ_ENTR_MOL_LIQ, 0.0, 100.0, Signed),
      VAR(ZQ_ENTR_MOL_VAP, 0.0, 100.0, Signed),
      VAR(ZQ_CP_MOL, 100.0, 100.0, Divisor),
      VAR(ZQ_CV_MOL, 100.0, 100.0, Divisor),
      VAR(ZQ_CP_MASS, 2.0, 1.0, Divisor),
      VAR(ZQ_CP_MASS_LIQ, 2.0, 1.0, Divisor),
      VAR(ZQ_HEAT_TRANS_COEFF, 1.0, 1.0, Divisor),
      VAR(ZQ_HT_COEF_AREA, 100.0, 100.0, Divisor),
      VAR(ZQ_HEAT_FLUX, 0.0, 1.0, Signed),
      VAR(ZQ_HEAT_FLUX_LIN, 0.0, 1.0, Signed),
      VAR(ZQ_CONDUCTIVITY, 50.0, 1.0, Divisor),
      VAR(ZQ_DENS_MOL, 1.0, 1.0, Divisor),
      VAR(ZQ_DENS_MOL_LIQ, 10.0, 10.0, Divisor),
      VAR(ZQ_DENS_MOL_VAP, 0.05, 0.1, Divisor),
      VAR(ZQ_DENS_MASS, 100.0, 100.0, Divisor),
      VAR(ZQ_DENS_MASS_LIQ, 1000.0, 1000.0, Divisor),
      VAR(ZQ_DENS_MASS_VAP, 1.0, 1.0, Divisor),
      VAR(ZQ_MOLWEIGHT, 50.0, 100.0, Divisor),
      VAR(ZQ_VOL_MOL, 1.0, 1.0, Divisor),
      VAR(ZQ_VOL_MOL_LIQ, 0.1, 0.1, Divisor),
      VAR(ZQ_VOL_MASS, 0.1, 0.1, Divisor),
      VAR(ZQ_CONC_MOLE, 1.0, 1.0, Divisor),
      VAR(ZQ_HOLDUP_MOL, 10.0, 10.0, Divisor),
      VAR(ZQ_HOLDUP_MOL_LIQ, 10.0, 10.0, Divisor),
      VAR(ZQ_HOLDUP_MOL_VAP, 1.0, 1.0, Divisor),
      VAR(ZQ_HOLDUP_MASS, 1000.0, 1000.0, Divisor),
      VAR(ZQ_MASS, 1000.0, 1000.0, Divisor),
      VAR(ZQ_MOMENTUM, 0.0, 1.0, Unbounded),
      VAR(ZQ_LENGTH, 1.0, 1.0, Divisor),
      VAR(ZQ_LENGTH_DELTA, 0.0, 1.0, Signed),
      VAR(ZQ_AREA, 1.0, 1.0, Divisor),
      VAR(ZQ_VOLUME, 1.0, 1.0, Divisor),
      VAR(ZQ_ANGLE_RAD, 0.0, 1.0, Signed),
      VAR(ZQ_VELOCITY, 1.0, 1.0, Divisor),
      VAR(ZQ_VELOCITY_REV, 1.0, 1.0, Signed),
      VAR(ZQ_VEL_ANGULAR, 1000.0, 1000.0, Divisor),
      VAR(ZQ_VISC_LIQ, 1.0, 1.0, Divisor),
      VAR(ZQ_VISC_VAP, 0.01, 0.01, Divisor),
      VAR(ZQ_SURF_TENS, 0.02, 0.01, Divisor),
      VAR(ZQ_FRICFACTOR, 0.02, 0.01, Divisor),
      VAR(ZQ_PACKINGFACTOR, 100.0, 100.0, Divisor),
      VAR(ZQ_PHASEFACTOR, 1.0, 1.0, Unbounded),
      VAR(ZQ_HEAD, 1.0, 1.0, Unbounded),
      VAR(ZQ_POWER, 10.0, 1.0, Unbounded),
      VAR(ZQ_TIME_, 1.0, 1.0, Divisor),
      VAR(ZQ_RATIO_, 1.0, 1.0, Divisor),
      VAR(ZQ_PERCENT, 50.0, 1.0, Unbounded),
      VAR(ZQ_PERCENTU, 0.0, 1.0, Unbounded),
      VAR(ZQ_CONSTANT, 1.0, 1.0, Unbounded),
      VAR(ZQ_NOTYPE, 1.0, 1.0, Unbounded),
      VAR(ZQ_POSITIVE, 1.0, 1.0, Divisor),
      // An unset reaction order means first order.
      VAR(ZQ_POS_LARGE, 1.0, 1.0, Divisor),
      VAR(ZQ_POS_SMALL, 1.0, 1.0, Divisor),
      VAR(ZQ_NEG_SMALL, 0.0, 1.0, Signed),
      VAR(ZQ_REACTION, 0.0, 1.0, Signed),
      VAR(ZQ_REACTION_MASS, 0.0, 1.0, Signed),
      VAR(ZQ_ENERGY_ACT, 0.0, 0.1, Signed),
      VAR(ZQ_VOL_ACT, 0.0, 0.01, Signed),
      VAR(ZQ_SEG_MASS, 1.0, 1.0, Divisor),
      VAR(ZQ_ZMOM_MASS, 1.0, 1.0, Divisor),
      VAR(ZQ_SMOM_MASS, 1.0, 1.0, Divisor),
      VAR(ZQ_POLATTRIBUTES, 1.0, 1.0, Divisor),
      VAR(ZQ_POLATTRATES, 0.0, 1.0, Signed),
  };
  return cases;
}

// Each row is checked twice over: its default and scale against the written numbers, its bounds
// against the rule. ZQ_TEMPERATURE, for instance, must start at 25 with scale 100, enclose 25 in
// its bounds and, being Signed, have a lower bound under 0.
TEST(BaseVariableTypes, DefaultsBoundsScalesAndRules) {
  for (const auto& c : VariableCases()) {
    SCOPED_TRACE(c.name);
    auto v = c.make();
    EXPECT_EQ(v->v(), c.value);
    EXPECT_EQ(v->m_scale, c.scale);
    // Both comparisons let the default sit on a bound. A NonNeg type could therefore start at 0,
    // its lower bound, and still pass.
    EXPECT_LE(v->m_lower, v->v());
    EXPECT_LE(v->v(), v->m_upper);
    // A new variable has to start free. Models that want it fixed say so themselves in their
    // assignments.
    EXPECT_EQ(v->Spec(), ZQ_Free);
    switch (c.rule) {
      case Rule::Signed:
        EXPECT_LT(v->m_lower, 0.0);
        break;
      // The lower bound may be 0 itself, so this rule promises a nonzero starting value, not a
      // nonzero value at all times. ZQ_DENS_MOL_VAP starts at 0.05 and passes with a lower bound
      // of 0.
      case Rule::Divisor:
        EXPECT_GT(v->v(), 0.0);
        EXPECT_GE(v->m_lower, 0.0);
        break;
      case Rule::NonNeg:
        EXPECT_EQ(v->m_lower, 0.0);
        break;
      case Rule::Fraction:
        EXPECT_EQ(v->m_lower, 0.0);
        EXPECT_EQ(v->m_upper, 1.0);
        break;
      // The limits are inequalities, so a type passes whether it keeps the lower bound of -1e20
      // that a bare variable has, as the next test shows, or sets a wider one.
      case Rule::Unbounded:
        EXPECT_LE(v->m_lower, -1e20);
        EXPECT_GE(v->m_upper, 1e20);
        break;
    }
  }
}

// A type of another library overriding one default of a base type, as the
// exchanger volume does over ZQ_VOLUME.
class NarrowVolume : public ZQ_VOLUME {
 public:
  // The base gets false so that it does not set up the attributes in its own constructor. During
  // that constructor a virtual call reaches ZQ_VOLUME's version, and the lower bound below would
  // be missed. The call in this body runs when the object is already a NarrowVolume, so the
  // override is found. A class derived from this one has to do the same: pass false and make the
  // call itself.
  explicit NarrowVolume(bool construct = true) : ZQ_VOLUME(false) {
    if (construct) InitializeSystemAttributes();
  }
  // The value is a function-local static because its address is returned: it has to outlive the
  // call. All NarrowVolume objects share it, hence the const.
  const ZQ_Value* ZQ_DefaultLOWER() const override {
    static const ZQ_Value v(KRValue(1e-6));
    return &v;
  }
};

// Two halves of one mechanism: first the construct flag holds back a type's defaults until
// InitializeSystemAttributes is called, then a derived class uses that delay to replace one
// default and keep the others.
TEST(BaseVariableTypes, ConstructFlagAndDerivedDefaults) {
  ZQ_PRESSURE bare(false);  // the host's values until the type's are built
  EXPECT_EQ(bare.v(), 0.0);
  EXPECT_EQ(bare.m_lower, -1e20);
  // Calling it by hand on a bare object has to give what normal construction gives: the value goes
  // from 0 to kValue, which the table above puts at 1.01325.
  bare.InitializeSystemAttributes();
  EXPECT_EQ(bare.v(), ZQ_PRESSURE::kValue);

  NarrowVolume v;
  // Just the lower bound comes from the override. The upper bound and the value must still be
  // those of ZQ_VOLUME, so replacing one default leaves the others alone.
  EXPECT_EQ(v.m_lower, 1e-6);
  EXPECT_EQ(v.m_upper, ZQ_VOLUME::kUpper);
  EXPECT_EQ(v.v(), ZQ_VOLUME::kValue);
}

TEST(BaseParameterTypes, DefaultsAndSetting) {
  ZQ_TIMESCALERPARAMETER scaler;
  EXPECT_EQ(scaler.v(), 3600.0);
  // With the flag off the parameter holds 0 and not 3600, the same delay that the variables have.
  EXPECT_EQ(ZQ_TIMESCALERPARAMETER(false).v(), 0.0);

  ZQ_FalseLOGICALPARAMETER flag;
  EXPECT_FALSE(flag.v());
  // SetByUser returns 0 when it takes a value; the option tests below expect a negative number for
  // a refusal.
  EXPECT_EQ(flag.SetByUser(KRValue(true)), 0);
  EXPECT_TRUE(flag.v());

  ZQ_COMPONENTS name;  // any text: no valid list
  // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
  // addresses.
  EXPECT_STREQ(name.v(), "");
  EXPECT_EQ(name.SetByUser(KRValue("Water")), 0);
  EXPECT_STREQ(name.v(), "Water");
}

// The valid text and typeDefault are read from the type itself, while entries, named and
// expectedDefault are written by hand. A change in a type's list or default therefore shows up as
// a mismatch until its row is changed too.
struct OptionCase {
  const char* name;
  std::function<std::unique_ptr<ZQ_STRINGPARAMETER>()> make;
  const char* valid;
  const char* typeDefault;
  size_t entries;
  std::vector<std::string> named;  // the values the models test or assign
  // Being a std::string, this makes EXPECT_EQ against a C string compare text and not pointers.
  std::string expectedDefault;
};

// T has to offer kValid and kDefault besides a default constructor. Both are stored as plain
// pointers, so the texts they point to must last as long as the static table.
template <class T>
OptionCase Opt(const char* name, size_t entries, std::vector<std::string> named,
               std::string expectedDefault) {
  return {name,     [] { return std::unique_ptr<ZQ_STRINGPARAMETER>(new T()); },
          T::kValid, T::kDefault,
          entries,  std::move(named),
          std::move(expectedDefault)};
}
// The arguments are variadic because the preprocessor does not see braces as grouping: {"Yes",
// "No"} splits at its comma into two arguments, and __VA_ARGS__ puts them back together.
#define OPT(T, ...) Opt<T>(#T, __VA_ARGS__)

// The named list need not be complete. ZQ_VALIDSHORTPHASETYPE has four entries and names one, and
// ZQ_FRICTIONTYPE names none; the count, the order and the default are still checked for them.
const std::vector<OptionCase>& OptionCases() {
  static const std::vector<OptionCase> cases = {
      OPT(ZQ_YESNO, 2, {"Yes", "No"}, "No"),
      OPT(ZQ_YESNOHIDE, 3, {"Yes", "No", "Hide"}, "No"),
      OPT(ZQ_ONOFF, 2, {"On", "Off"}, "Off"),
      OPT(ZQ_VALIDPHASETYPE, 4, {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"},
          "Vapor-Liquid"),
      OPT(ZQ_VALIDFWPHASETYPE, 6,
          {"Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid", "Vapor-Liquid-Liquid",
           "Vapor-Liquid-FreeWater"},
          "Vapor-Liquid"),
      OPT(ZQ_VALIDFWFLASHPHASETYPE, 4,
          {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Liquid-Only"},
          "Vapor-Liquid"),
      OPT(ZQ_VALIDZORFLASHPHASETYPE, 2, {"Vapor-Liquid", "Vapor-Liquid-FreeWater"}, "Vapor-Liquid"),
      OPT(ZQ_VALIDSHORTPHASETYPE, 4, {"V"}, "V"),
      OPT(ZQ_LIQIDMETHODPARAM, 2, {}, "Density"),
      OPT(ZQ_HEATOPTTYPE, 6,
          {"Constant duty", "Constant temperature", "LMTD", "Condensing", "Evaporating", "Dynamic"},
          "Constant duty"),
      OPT(ZQ_LMTDFLOWDIRTYPE, 2, {"Countercurrent", "Cocurrent"}, "Countercurrent"),
      OPT(ZQ_TEMPDIFFMODELTYPE, 3, {"Point", "LMTD", "Approximate-LMTD"}, "Point"),
      OPT(ZQ_COOLTYPEOPT, 6,
          {"T-Spec", "Adiabatic", "Co-Cool", "Counter-Cool", "TCool-Spec", "TCool-Prof"}, "T-Spec"),
      OPT(ZQ_PIPHTOPTION, 4,
          {"Adiabatic", "Constant temperature", "Linear temperature profile", "Thermal"},
          "Adiabatic"),
      OPT(ZQ_EFFICTYPE, 2, {"Vaporization", "Murphree"}, "Vaporization"),
      OPT(ZQ_THERMALEFFICTYPE, 4, {"None", "Vapor", "Liquid", "Vapor-Liquid"}, "None"),
      OPT(ZQ_VESSTYPE, 2, {"Vertical", "Horizontal"}, "Vertical"),
      OPT(ZQ_HEADTYPE, 3, {"Flat", "Elliptical", "Hemispherical"}, "Elliptical"),
      OPT(ZQ_TRAYFLOODINGCALCMETHOD, 2, {"Fair"}, "Fair"),
      OPT(ZQ_PACKFLOODINGCALCMETHOD, 2, {"Eckert", "Kister-Gill"}, "Eckert"),
      OPT(ZQ_REBOILERTYPEVAL, 3, {"None"}, "None"),
      OPT(ZQ_CBASEVAL, 6,
          {"Mole fraction", "Mass fraction", "Molarity", "Molality", "Partial pressure",
           "Mass concentration"},
          "Molarity"),
      OPT(ZQ_RPHASEVAL, 4, {"V", "L", "L1", "L2"}, "L"),
      OPT(ZQ_POLKINETICSTYPE, 2, {"Zeigler Natta", "Free-Radical"}, "Free-Radical"),
      OPT(ZQ_POLKINETICSMETHOD, 2, {"Procedure", "Equation"}, "Procedure"),
      OPT(ZQ_PRESOPTION, 2, {"User"}, "Pressure-Drop"),
      OPT(ZQ_PRESOPTTYPE, 2, {"Fixed", "Calculated"}, "Fixed"),
      OPT(ZQ_HOLDUPTYPE, 4, {"Lockhart-Martinelli", "Slack"}, "Homogeneous"),
      OPT(ZQ_FRICTIONTYPE, 4, {}, "Homogeneous"),
  };
  return cases;
}

// The parameter is an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return s;
}
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return s;
}

// The entries of a valid-list text, each ended by a double quote.
std::vector<std::string> Entries(const std::string& text) {
  // With the text No"Yes" the first quote is at 2, giving No and start 3; the next is at 6, giving
  // Yes and start 7, which equals the size. An empty text gives no entries and passes here, and is
  // then caught by the count.
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t q = text.find('"'); q != std::string::npos; q = text.find('"', start)) {
    out.push_back(text.substr(start, q - start));
    start = q + 1;
  }
  // Characters after the last quote would belong to no entry, and the loop drops them silently, so
  // this check reports them. It does not stop the test; the entries found so far are still
  // returned.
  EXPECT_EQ(start, text.size()) << "text after the last quote";
  return out;
}

// Compares each type's list with its table row, then builds the object and checks that it starts
// from the same default and has the same number of choices as the text.
TEST(BaseOptionTypes, ValidListsAndDefaults) {
  for (const auto& c : OptionCases()) {
    SCOPED_TRACE(c.name);
    auto entries = Entries(c.valid);
    EXPECT_EQ(entries.size(), c.entries);
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list. The strict comparison rejects doubles that differ only in case. A hyphen sorts before
    // letters, so T-Spec comes before TCool-Prof.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
      EXPECT_LT(Lower(entries[i]), Lower(entries[i + 1])) << "alphabetical, without doubles";
    for (const auto& e : entries) EXPECT_FALSE(e.empty());
    // This search is case-sensitive, unlike SetByUser: a value that models compare with must be
    // spelled exactly as in the list.
    for (const auto& n : c.named)
      EXPECT_NE(std::find(entries.begin(), entries.end(), n), entries.end()) << n;
    EXPECT_EQ(c.typeDefault, c.expectedDefault);
    EXPECT_NE(std::find(entries.begin(), entries.end(), c.typeDefault), entries.end());

    auto option = c.make();
    EXPECT_EQ(option->v(), c.expectedDefault);
    EXPECT_EQ(option->Valid().SetSize(), static_cast<int>(entries.size()));
  }
}

// Offers every entry in lower and upper case, then a text that is in none of the lists. The option
// keeps the spelling it was given and does not change it to that of the list.
TEST(BaseOptionTypes, ValuesMatchWithoutCaseAndUnknownOnesAreRefused) {
  for (const auto& c : OptionCases()) {
    SCOPED_TRACE(c.name);
    auto option = c.make();
    for (const auto& e : Entries(c.valid)) {
      EXPECT_EQ(option->SetByUser(KRValue(Lower(e).c_str())), 0) << e;
      EXPECT_EQ(option->v(), Lower(e));
      // Upper case has to come second: the check after the loop expects the last accepted text in
      // that form.
      EXPECT_EQ(option->SetByUser(KRValue(Upper(e).c_str())), 0) << e;
    }
    EXPECT_LT(option->SetByUser(KRValue("No such choice")), 0);
    // The last accepted text was the final entry in upper case. For ZQ_YESNO, whose sorted list
    // ends in Yes, the value must still be YES after the refusal.
    EXPECT_EQ(option->v(), Upper(Entries(c.valid).back())) << "a refused value changes nothing";
  }
  ZQ_YESNO yesno;
  EXPECT_EQ(yesno.SetByUser(KRValue("yes")), 0);
}

}  // namespace
