#pragma once
// Field reflection: one declaration per class serves by-name field access, the JSON text of save
// files and the loading of scene and template documents.
//
// Usage: put ENGINE_REFLECT inside the class, after the fields, naming the class, its full name
// as the system knows it, its base, then its authored fields in declaration order. The base's
// fields come first automatically when the base is reflected too. The macro only declares; one
// source file (the class's own .cpp) defines and registers the class with a single line,
// `ENGINE_REFLECT_DEFINE(GunSO)` after `#include "engine/reflect/ReflectDefine.h"`. A class
// template defines it for each of its instances the same way (ENGINE_REFLECT_DEFINE_TEMPLATE).
//
//     class GunSO : public Vexlo::BaseScriptableObject {
//     public:
//         int damage = 10;
//         float fireRate = 0.5f;
//         engine::Ref<engine::Prefab> bulletPrefab;
//         ENGINE_REFLECT(GunSO, "VexloCore.GunSO", Vexlo::BaseScriptableObject, damage, fireRate, bulletPrefab)
//     };
//
//     class Joystick : public engine::Component {            // a component: documents set its fields
//         float _handleRange = 1.0f;                          // private fields work too
//     public:
//         ENGINE_REFLECT(Joystick, "Vexlo.Joystick", engine::Component, _handleRange)
//     };
//
//     struct RangedFloat {                                    // a plain record used as a field
//         float minValue = 0, maxValue = 1;
//         ENGINE_REFLECT_STRUCT(RangedFloat, "Vexlo.RangedFloat", minValue, maxValue)
//     };
//
// The class must derive from engine::Object, whose virtual accessors the macro overrides. A base
// whose name has a comma (a template) needs an alias first: `using Base = SingletonDontDestroy<X>;`.
// Reflected classes register by full name (TypeRegistry) when the program starts, so documents
// can create components and data assets by that name. Field kinds: see FieldTraits.h.
//
// By-name access (engine::getField / setField) throws FieldError for a name that is not a
// reflected field of the object's class, and for a value of the wrong kind.

#include <utility>

#include "engine/reflect/Json.h"
#include "engine/reflect/TypeInfo.h"

// Applies `macro` to each remaining argument (up to 256 of them).
#define ENGINE_REFLECT_PARENS ()
#define ENGINE_REFLECT_EXPAND(...) ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND3(...) ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND2(...) ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND1(...) __VA_ARGS__
#define ENGINE_REFLECT_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_REFLECT_EXPAND(ENGINE_REFLECT_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_REFLECT_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_REFLECT_FOR_EACH_AGAIN ENGINE_REFLECT_PARENS(macro, __VA_ARGS__))
#define ENGINE_REFLECT_FOR_EACH_AGAIN() ENGINE_REFLECT_FOR_EACH_STEP

#define ENGINE_REFLECT_FIELD(member) builder.field(#member, &ReflectedSelf::member);

// Only declarations: the field list is a member template that nothing instantiates until
// ENGINE_REFLECT_DEFINE does, in one source file, so a header with reflected fields costs its
// includers no JSON and no conversion code.
#define ENGINE_REFLECT_STATIC_PART(Cls, fullName, Base, ...)                                          \
public:                                                                                             \
    using ReflectedSelf = Cls;                                                                      \
    using ReflectedBase = Base;                                                                     \
    static const char* reflectedFullName() { return fullName; }                                     \
    /** Defined by ENGINE_REFLECT_DEFINE(Cls) in the class's source file. */                       \
    static const ::engine::TypeInfo& staticType();                                                  \
    template <class Builder>                                                                        \
    static void reflectFields(Builder& builder) {                                                   \
        (void)builder;                                                                              \
        ENGINE_REFLECT_FOR_EACH(ENGINE_REFLECT_FIELD, __VA_ARGS__)                                  \
    }                                                                                               \
                                                                                                    \
public:

#define ENGINE_REFLECT_OBJECT_PART(Cls)                                                             \
    /** The TypeInfo of the concrete class. */                                                      \
    const ::engine::TypeInfo& reflectedType() const override { return staticType(); }              \
    /** This object as the pointer reflectedType() expects. */                                      \
    const void* reflectedInstance() const override { return static_cast<const Cls*>(this); }       \
    void* reflectedInstance() { return const_cast<void*>(std::as_const(*this).reflectedInstance()); }

/// Declares the full name, the base and the fields of an engine::Object subclass.
#define ENGINE_REFLECT(Cls, fullName, Base, ...)                                                     \
    ENGINE_REFLECT_STATIC_PART(Cls, fullName, Base, __VA_ARGS__)                                    \
    ENGINE_REFLECT_OBJECT_PART(Cls)

/// Declares the full name and the fields of a plain record (no virtual functions, no base).
#define ENGINE_REFLECT_STRUCT(Cls, fullName, ...) ENGINE_REFLECT_STATIC_PART(Cls, fullName, void, __VA_ARGS__)
