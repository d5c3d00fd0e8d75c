// The base model library stand-in: variable, parameter and option types
// (and, as models need them, ports and property sub-models).
//
// Variable types are real variables with defaults of their own; they build
// their system attributes (default value, bounds, scale) when constructed
// with the construct flag.
#pragma once
#include "framework/option_type.h"
#include "platform/zek/zek.h"

// A real variable type with a default value and bounds.
template <class Self>
class ZQ_VariableType : public ZQ_REALVARIABLE {
 public:
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(Self::kValue));
    return &v;
  }
  const ZQ_Value* ZQ_DefaultLOWER() const override {
    static const ZQ_Value v(KRValue(Self::kLower));
    return &v;
  }
  const ZQ_Value* ZQ_DefaultUPPER() const override {
    static const ZQ_Value v(KRValue(Self::kUpper));
    return &v;
  }

 protected:
  ZQ_VariableType() : ZQ_REALVARIABLE(false) {}
};

#define ZQ_VARIABLE_TYPE(NAME, VALUE, LOWER, UPPER)                         \
  class NAME : public ZQ_VariableType<NAME> {                               \
   public:                                                                  \
    static constexpr double kValue = VALUE;                                 \
    static constexpr double kLower = LOWER;                                 \
    static constexpr double kUpper = UPPER;                                 \
    explicit NAME(bool construct = true) {                                  \
      if (construct) InitializeSystemAttributes();                          \
    }                                                                       \
    NAME& operator*() { return *this; }                                     \
  };

ZQ_VARIABLE_TYPE(ZQ_NOTYPE, 1.0, -1e20, 1e20)
ZQ_VARIABLE_TYPE(ZQ_TEMPERATURE, 25.0, -273.15, 5000.0)

ZQ_OPTION_TYPE(ZQ_YESNO, "No\"Yes\"", "No")
ZQ_OPTION_TYPE(ZQ_ONOFF, "Off\"On\"", "Off")

// Seconds per model time unit.
class ZQ_TIMESCALERPARAMETER : public ZQ_REALPARAMETER {
 public:
  explicit ZQ_TIMESCALERPARAMETER(bool construct = true) : ZQ_REALPARAMETER(false) {
    if (construct) InitializeSystemAttributes();
  }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(3600.0));
    return &v;
  }
  ZQ_TIMESCALERPARAMETER& operator*() { return *this; }
};
