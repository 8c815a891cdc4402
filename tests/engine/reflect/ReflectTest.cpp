/*
 * These tests pin down the reflection layer: types declare their fields through macros, and the
 * tests reach those fields through type information, the registry, JSON text and by-name access.
 * The fixtures form a small hierarchy with a nested struct, a reference, a private field and a
 * second polymorphic base, so each awkward layout has a type that shows it. Objects are written to
 * JSON and read back over existing instances, which is why default and previously set values
 * matter throughout. Failure tests check both the error and that the target object kept its
 * earlier state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectDefine.h"

namespace {

using engine::Json;
using engine::Value;

// The gap before 7 separates an enumerator's value from its position: Auto is third in the list,
// yet it must be read and written as 7.
enum class Mode { Off = 0, On = 1, Auto = 7 };

// A plain struct with no engine::Object base, used as a nested value inside Detailed. It is
// written as a JSON object of its own rather than as a reference.
struct Range {
    float minValue = 0.0f;
    float maxValue = 1.0f;
    ENGINE_REFLECT_STRUCT(Range, "Test.Range", minValue, maxValue)
};
ENGINE_REFLECT_DEFINE(Range)

class Record : public engine::Object {
public:
    // Several tests rely on these defaults, for example to show that a member absent from the JSON
    // is left alone or that a rejected set changed nothing.
    int32_t level = 1;
    int64_t stamp = 0;
    bool sound = true;
    ENGINE_REFLECT(Record, "Record", engine::Object, level, stamp, sound)
};
ENGINE_REFLECT_DEFINE(Record)

class Detailed : public Record {
public:
    std::string title = "t";
    // 0.1f has no exact binary form, so this default shows whether a float is written with its own
    // short digits (0.1) or with the longer digits of its value widened to double.
    float speed = 0.1f;
    double ratio = 0.25;
    Mode mode = Mode::On;
    engine::Vector3 offset{1, 2, 3};
    engine::Color tint = engine::Color::red();
    std::vector<std::string> tags;
    Range range;
    engine::Ref<Record> other;
    // The argument order is the order of this class's own fields in the field list and the JSON
    // text, so reordering it breaks the tests that compare either one exactly.
    ENGINE_REFLECT(Detailed, "Test.Detailed", Record, title, speed, ratio, mode, offset, tint, tags, range, other)
};
ENGINE_REFLECT_DEFINE(Detailed)

// Record is not the first base (both are polymorphic), so a Record inside a Mixed sits at an
// offset from its start.
struct Padding {
    virtual ~Padding() = default;
    // Distinct nonzero values make a stray write visible: a Record field written relative to the
    // start of a Mixed, without the base offset, would land in Padding.
    int64_t guard[3] = {11, 12, 13};
};

class Mixed : public Padding, public Record {
public:
    float weight = 2.0f;
    // Only Record is named as the reflected base, so guard never appears in the JSON of a Mixed.
    ENGINE_REFLECT(Mixed, "Test.Mixed", Record, weight)
};
ENGINE_REFLECT_DEFINE(Mixed)

class WithPrivate : public engine::Object {
public:
    [[nodiscard]] int32_t count() const { return _count; }

private:
    int32_t _count = 3;
    ENGINE_REFLECT(WithPrivate, "WithPrivate", engine::Object, _count)
};
ENGINE_REFLECT_DEFINE(WithPrivate)

class NoFields : public engine::Object {
public:
    ENGINE_REFLECT(NoFields, "NoFields", engine::Object)
};
ENGINE_REFLECT_DEFINE(NoFields)

// Resolves {"id": n} against a fixed table.
class TableResolver : public engine::ReferenceResolver {
public:
    std::vector<engine::Object*> objects;
    // The filter argument is ignored, so this can hand back an object of the wrong type. The type
    // test then relies on the reading code to reject it.
    engine::Object* resolve(const Json& reference, const engine::ObjectFilter&) override {
        size_t index = reference.at("id").get<size_t>();
        // Reading is expected to turn this ConversionError into a FieldError, which the reference
        // test checks with id 5 against a two-entry table.
        if (index >= objects.size()) throw engine::ConversionError("no object " + std::to_string(index));
        return objects[index];
    }
};

std::vector<std::string> fieldNames(const engine::TypeInfo& type) {
    std::vector<std::string> names;
    for (auto& f : type.fields()) names.push_back(f.name);
    return names;
}

TEST(Reflection, DeclaresNameBaseAndFieldsBaseFirst) {
    const engine::TypeInfo& type = Detailed::staticType();
    EXPECT_EQ(type.name(), "Test.Detailed");
    ASSERT_EQ(type.base(), &Record::staticType());
    EXPECT_EQ(type.baseName(), "Record");
    // engine::Object is the declared base, but it has no type information to point to: base() is
    // null while baseName() still reports the name.
    EXPECT_EQ(Record::staticType().base(), nullptr);
    EXPECT_EQ(Record::staticType().baseName(), "engine::Object");
    EXPECT_EQ(fieldNames(type), (std::vector<std::string>{"level", "stamp", "sound", "title", "speed", "ratio", "mode",
                                                          "offset", "tint", "tags", "range", "other"}));
    EXPECT_TRUE(type.isA(Record::staticType()));
    EXPECT_FALSE(Record::staticType().isA(type));
    EXPECT_TRUE(NoFields::staticType().fields().empty());
}

TEST(Reflection, VirtualTypeIsTheConcreteClass) {
    Detailed d;
    const Record& asBase = d;
    EXPECT_EQ(&asBase.reflectedType(), &Detailed::staticType());
    // The first 38 characters run through Record's three fields and into "title". Reaching "tit"
    // proves that writing through a Record reference still uses the concrete type's fields.
    EXPECT_EQ(engine::toJsonText(asBase).substr(0, 38), R"({"level":1,"stamp":0,"sound":true,"tit)");
}

TEST(Reflection, RegistryFindsAndCreatesByFullName) {
    const engine::TypeInfo* type = engine::TypeRegistry::find("Test.Detailed");
    ASSERT_EQ(type, &Detailed::staticType());
    EXPECT_EQ(engine::TypeRegistry::find(std::type_index(typeid(Record))), &Record::staticType());
    // Lookup is case-sensitive, and an unknown name gives null rather than an exception.
    EXPECT_EQ(engine::TypeRegistry::find("test.detailed"), nullptr);
    std::unique_ptr<engine::Object> made = type->create();
    ASSERT_NE(dynamic_cast<Detailed*>(made.get()), nullptr);
    // instanceOf yields the address of the concrete object as an untyped pointer, so it is
    // compared with the dynamic_cast result. Null or an object of an unrelated or base type gives
    // null, as the next checks show.
    EXPECT_EQ(type->instanceOf(made.get()), static_cast<void*>(dynamic_cast<Detailed*>(made.get())));
    EXPECT_EQ(Detailed::staticType().instanceOf(static_cast<engine::Object*>(nullptr)), nullptr);
    Record plain;
    EXPECT_EQ(Detailed::staticType().instanceOf(&plain), nullptr);
    EXPECT_EQ(engine::TypeRegistry::typeOf(plain), &Record::staticType());
}

TEST(ReflectionJson, CompactTextInDeclarationOrder) {
    Detailed d;
    d.tags = {"a", "b"};
    // Whole floats keep a decimal part (1.0) while integers do not, the enum is written as its
    // number, and an empty reference becomes null.
    EXPECT_EQ(engine::toJsonText(d),
              R"({"level":1,"stamp":0,"sound":true,"title":"t","speed":0.1,"ratio":0.25,"mode":1,)"
              R"("offset":{"x":1.0,"y":2.0,"z":3.0},"tint":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"tags":["a","b"],)"
              R"("range":{"minValue":0.0,"maxValue":1.0},"other":null})");
}

TEST(ReflectionJson, RoundTripKeepsEveryValue) {
    Detailed source;
    source.level = -42;
    // Too large for 32 bits, so a narrowed path would lose it.
    source.stamp = 1234567890123;
    source.sound = false;
    source.title = "naïve \"quoted\"\n";
    source.speed = 3.3f;
    source.ratio = 1.0 / 3.0;
    source.mode = Mode::Auto;
    source.offset = {-0.5f, 1e-7f, 12345.678f};
    source.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    source.tags = {"x", "", "z"};
    source.range = {-1.5f, 2.25f};

    Detailed copy;
    engine::overwriteFromJsonText(copy, engine::toJsonText(source));
    EXPECT_EQ(copy.level, source.level);
    EXPECT_EQ(copy.stamp, source.stamp);
    EXPECT_EQ(copy.sound, source.sound);
    EXPECT_EQ(copy.title, source.title);
    // Exact equality is intended for the floating-point members: the text must carry enough digits
    // to restore the same bits, even for 3.3f or 1.0 / 3.0.
    EXPECT_EQ(copy.speed, source.speed);
    EXPECT_EQ(copy.ratio, source.ratio);
    EXPECT_EQ(copy.mode, source.mode);
    EXPECT_EQ(copy.offset, source.offset);
    EXPECT_EQ(copy.tint, source.tint);
    EXPECT_EQ(copy.tags, source.tags);
    EXPECT_EQ(copy.range.minValue, source.range.minValue);
    EXPECT_EQ(copy.range.maxValue, source.range.maxValue);
    EXPECT_EQ(engine::toJsonText(copy), engine::toJsonText(source));
}

TEST(ReflectionJson, IntegersStayExactOverTheWhole64BitRange) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; passing through one would give
    // 9007199254740992. The two limits catch the same loss at the ends of the range.
    for (int64_t value : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), int64_t{-1},
                          int64_t{9007199254740993}}) {
        Record r;
        r.stamp = value;
        const std::string text = engine::toJsonText(r);
        // Checking the digits in the text as well as the value read back rules out two conversion
        // errors that cancel each other.
        EXPECT_NE(text.find(std::to_string(value)), std::string::npos) << text;
        Record back;
        engine::overwriteFromJsonText(back, text);
        EXPECT_EQ(back.stamp, value);
    }
}

TEST(ReflectionJson, AbsentMembersKeepAndUnknownMembersAreIgnored) {
    Record r;
    r.stamp = 99;
    engine::overwriteFromJsonText(r, R"({"level":7,"nothing":[1,2]})");
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.stamp, 99);
    EXPECT_TRUE(r.sound);
}

TEST(ReflectionJson, NestedRecordKeepsItsAbsentMembers) {
    Detailed d;
    d.range = {5, 6};
    engine::overwriteFromJsonText(d, R"({"range":{"maxValue":9}})");
    EXPECT_EQ(d.range.minValue, 5);
    EXPECT_EQ(d.range.maxValue, 9);
}

TEST(ReflectionJson, WrongKindNamesTheMemberAndChangesNothing) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each case has one bad member. In the first, level 2 is valid but must not be stored because
    // sound fails. 3000000000 exceeds the int32 maximum of 2147483647, and 18446744073709551615
    // exceeds the int64 maximum. A fraction is not truncated, and null does not stand for zero.
    const Case cases[] = {
        {R"({"level":2,"sound":"yes"})", "sound"},
        {R"({"level":"2"})", "level"},
        {R"({"level":1.5})", "level"},
        {R"({"level":3000000000})", "level"},
        {R"({"stamp":18446744073709551615})", "stamp"},
        {R"({"sound":true,"level":null})", "level"},
    };
    for (const Case& c : cases) {
        Record r;
        // Both values differ from the defaults (1 and true) and from the valid values in the
        // cases, so a reset or a partial write would be noticed.
        r.level = 4;
        r.sound = false;
        try {
            engine::overwriteFromJsonText(r, c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::FieldError& e) {
            EXPECT_EQ(e.field(), c.field) << c.text;
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos) << e.what();
        }
        EXPECT_EQ(r.level, 4) << c.text;
        EXPECT_FALSE(r.sound) << c.text;
    }
    Detailed d;
    try {
        // Elements count from zero, so the number 3 is element 1. The error names the owning field
        // and puts the index in its message.
        engine::overwriteFromJsonText(d, R"({"tags":["a",3]})");
        ADD_FAILURE();
    } catch (const engine::FieldError& e) {
        EXPECT_EQ(e.field(), "tags");
        EXPECT_NE(std::string(e.what()).find("element 1"), std::string::npos) << e.what();
    }
}

TEST(ReflectionJson, TextThatIsNotAnObjectIsAnError) {
    Record r;
    // The last text begins with a complete object; parsing must consume the whole input, not stop
    // at the first closing brace. EngineError is expected here because no particular member is at
    // fault.
    for (const char* text : {"", "{", "[1]", "7", "{\"level\":1}garbage"})
        EXPECT_THROW(engine::overwriteFromJsonText(r, text), engine::EngineError) << text;
    EXPECT_EQ(r.level, 1);
}

TEST(ReflectionJson, StrictReadingRejectsUnknownMembers) {
    Record r;
    try {
        // Unknown members are skipped by default. This option turns them into errors that carry
        // the unknown name, which exposes misspellings.
        engine::overwriteFromJsonText(r, R"({"levle":2})", {.unknownMembersAreErrors = true});
        ADD_FAILURE();
    } catch (const engine::FieldError& e) {
        EXPECT_EQ(e.field(), "levle");
    }
}

TEST(ReflectionJson, ReferencesNeedAResolverOfTheRightType) {
    Detailed d;
    Record target;
    NoFields wrong;
    // A non-null reference cannot be read without a resolver, whereas null can, as the end of this
    // test shows.
    EXPECT_THROW(engine::overwriteFromJsonText(d, R"({"other":{"id":0}})"), engine::FieldError);

    TableResolver resolver;
    resolver.objects = {&target, &wrong};
    engine::overwriteFromJsonText(d, R"({"other":{"id":0}})", {.resolver = &resolver});
    EXPECT_EQ(d.other.get(), &target);
    // Id 1 resolves to a NoFields, which a Ref<Record> cannot hold, and id 5 does not resolve at
    // all. Both fail and leave the earlier reference in place.
    EXPECT_THROW(engine::overwriteFromJsonText(d, R"({"other":{"id":1}})", {.resolver = &resolver}), engine::FieldError);
    EXPECT_THROW(engine::overwriteFromJsonText(d, R"({"other":{"id":5}})", {.resolver = &resolver}), engine::FieldError);
    EXPECT_EQ(d.other.get(), &target);
    engine::overwriteFromJsonText(d, R"({"other":null})");
    EXPECT_EQ(d.other.get(), nullptr);
}

TEST(ReflectionFields, CopyAndRemapReferences) {
    Record inside, outside, replacement;
    Detailed source;
    source.level = 9;
    source.tags = {"q"};
    source.other = &inside;
    Detailed copy;
    const engine::TypeInfo& type = Detailed::staticType();
    for (auto& f : type.fields()) f.copy(&source, &copy);
    EXPECT_EQ(engine::toJsonText(copy), engine::toJsonText(source));
    // The callback runs over every field, including those that hold no reference. It returns the
    // replacement for a known object and the same pointer for anything else, so outside survives
    // the second pass unchanged.
    for (auto& f : type.fields())
        f.remapReferences(&copy, [&](engine::Object* o) { return o == &inside ? &replacement : o; });
    EXPECT_EQ(copy.other.get(), &replacement);
    copy.other = &outside;
    for (auto& f : type.fields())
        f.remapReferences(&copy, [&](engine::Object* o) { return o == &inside ? &replacement : o; });
    EXPECT_EQ(copy.other.get(), &outside);
}

TEST(ReflectionFields, InheritedFieldsAreFoundBehindAnotherBase) {
    Mixed mixed;
    // Guards the premise of the test: if Record sat at the start of Mixed, a missing offset
    // adjustment would go unnoticed.
    ASSERT_NE(static_cast<void*>(static_cast<Record*>(&mixed)), static_cast<void*>(&mixed));
    engine::overwriteFromJsonText(mixed, R"({"level": 9, "stamp": -4, "weight": 0.5})");
    EXPECT_EQ(mixed.level, 9);
    EXPECT_EQ(mixed.stamp, -4);
    EXPECT_EQ(mixed.weight, 0.5f);
    EXPECT_EQ(mixed.guard[0], 11);
    EXPECT_EQ(mixed.guard[2], 13);
    engine::setField(mixed, "sound", Value(false));
    EXPECT_FALSE(mixed.sound);
    EXPECT_EQ(std::get<int32_t>(engine::getField(mixed, "level")), 9);
    EXPECT_EQ(engine::toJsonText(mixed), R"({"level":9,"stamp":-4,"sound":false,"weight":0.5})");

    Mixed copy;
    // Both pointers address the whole Mixed, so inherited fields must apply the offset to Record
    // themselves, on the source and on the destination.
    for (auto& f : Mixed::staticType().fields()) f.copy(&mixed, &copy);
    EXPECT_EQ(copy.level, 9);
    EXPECT_EQ(copy.weight, 0.5f);
    EXPECT_EQ(copy.guard[1], 12);
}

TEST(ReflectionFields, GetAndSetByExactName) {
    Detailed d;
    EXPECT_EQ(std::get<int32_t>(engine::getField(d, "level")), 1);
    engine::setField(d, "level", Value(int32_t{12}));
    EXPECT_EQ(d.level, 12);
    engine::setField(d, "stamp", Value(int32_t{-3}));  // widening is allowed
    EXPECT_EQ(d.stamp, -3);
    engine::setField(d, "speed", Value(2.5));
    EXPECT_EQ(d.speed, 2.5f);
    engine::setField(d, "mode", Value(int32_t{7}));
    EXPECT_EQ(d.mode, Mode::Auto);
    EXPECT_EQ(std::get<int32_t>(engine::getField(d, "mode")), 7);
    engine::setField(d, "title", Value(std::string("new")));
    EXPECT_EQ(std::get<std::string>(engine::getField(d, "title")), "new");
    Record target;
    // The value carries a Ref to the general Object type. It is accepted because the object it
    // points to is a Record; the NoFields case in the next test is refused.
    engine::setField(d, "other", Value(engine::Ref<engine::Object>(&target)));
    EXPECT_EQ(d.other.get(), &target);

    WithPrivate p;
    // Name lookup reaches a private member, leading underscore included, so access control does
    // not limit reflection.
    engine::setField(p, "_count", Value(int32_t{8}));
    EXPECT_EQ(p.count(), 8);
}

TEST(ReflectionFields, UnknownNamesAndWrongKindsRaise) {
    Detailed d;
    EXPECT_THROW((void)engine::getField(d, "Level"), engine::FieldError);
    EXPECT_THROW((void)engine::getField(d, "missing"), engine::FieldError);
    EXPECT_THROW(engine::setField(d, "missing", Value(int32_t{1})), engine::FieldError);
    EXPECT_THROW(engine::setField(d, "level", Value(std::string("1"))), engine::FieldError);
    // 2^40 does not fit an int32. Integer kinds may differ as long as the value fits, as with the
    // int32 stored into stamp above.
    EXPECT_THROW(engine::setField(d, "level", Value(int64_t{1} << 40)), engine::FieldError);
    EXPECT_THROW(engine::setField(d, "sound", Value(int32_t{1})), engine::FieldError);
    // A list of strings can be read and written as JSON but is not available as a single Value.
    EXPECT_THROW((void)engine::getField(d, "tags"), engine::FieldError);
    NoFields wrong;
    EXPECT_THROW(engine::setField(d, "other", Value(engine::Ref<engine::Object>(&wrong))), engine::FieldError);
    EXPECT_EQ(d.level, 1);
}

}  // namespace
