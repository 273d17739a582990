// The contact card's field rows: labels and groups of the types, the row model's operations
// (checked by Qt's model tester), the display-name and Confero rows, and the fixed field order.
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Models/Helper.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Models/ContactCard/FieldData.h"
#include "ui/pc/Utils/FieldProxyModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Models::ContactCardFieldsModel;
using Models::FieldData;

// Checks the card's row model and the proxy that sorts it. Rows are put into the model, operations
// run while Qt's model tester watches the notifications, and the result is flattened here into a
// list of type numbers, so a layout can be compared as a short list such as {27, 5, 11}. The proxy
// tests put the sorting proxy on top of the same model and read its order in the same way.
QList<int> typesOf(const QAbstractItemModel& model)
{
    QList<int> types;
    for (int row = 0; row < model.rowCount(); ++row)
        types << model.index(row, 0).data(ContactCardFieldsModel::FieldTypeRole).toInt();
    return types;
}

TEST(ContactCardFields, TypesCarryTheirLabelAndGroup)
{
    struct Case {
        FieldData::FieldType type;
        const char* label;
        FieldData::FieldGroup group;
    };
    // The comparison is exact, down to the small letter in "address" and the trailing blank in
    // "Confero Uid ". Types without a label fall into NamesGroup, so that group alone does not
    // mean a name field.
    const Case cases[] = {
            {FieldData::UndefinedField, "", FieldData::NamesGroup},
            {FieldData::DisplayNameField, "Display Name", FieldData::NamesGroup},
            {FieldData::ExtensionField, "Work Extension", FieldData::PhoneNumbersGroup},
            {FieldData::JidField, "IM Address", FieldData::EAddressGroup},
            {FieldData::TitleField, "Title", FieldData::CompanyGroup},
            {FieldData::RegionField, "State", FieldData::StreetAddressGroup},
            {FieldData::FeUserIdField, "Ferrow ID", FieldData::WebAddressGroup},
            {FieldData::FaxField, "Fax", FieldData::EAddressGroup},
            {FieldData::AddressField, "address", FieldData::StreetAddressGroup},
            {FieldData::NotesField, "", FieldData::NamesGroup},
            {FieldData::OccasionField, "", FieldData::NamesGroup},
            {FieldData::ConferoEmail, "Confero Email Address", FieldData::WebAddressGroup},
            {FieldData::ConferoGuid, "Confero Uid ", FieldData::WebAddressGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const FieldData field(c.type, true, false);
        EXPECT_EQ(field.fieldName, QString::fromLatin1(c.label));
        EXPECT_EQ(field.fieldGroup, c.group);
    }
}

// The steps build on one another on a single model. The comments on rows follow the type numbers:
// 27 direct, 5 mobile, 11 e-mail, 12 IM address.
TEST(ContactCardFields, RowOperationsKeepViewsInStep)
{
    ContactCardFieldsModel model(nullptr, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clearFields();
    EXPECT_EQ(resets.count(), 1) << "a reset is announced on an empty model too";

    // The second argument marks the default phone number. In insertFieldAtTop() further down the
    // same position decides whether the row can be edited.
    model.appendField(FieldData::DirectPhoneField, false);
    model.appendField(FieldData::MobilePhoneField, true);
    model.appendField(FieldData::EmailField, false);
    EXPECT_EQ(typesOf(model), (QList<int>{27, 5, 11}));
    EXPECT_TRUE(model.index(1).data(ContactCardFieldsModel::IsDefaultPhoneNumberRole).toBool());
    EXPECT_FALSE(model.index(0).data(Qt::EditRole).toBool());
    EXPECT_EQ(model.index(2).data(ContactCardFieldsModel::FieldGroupRole).toInt(), FieldData::EAddressGroup);
    EXPECT_EQ(model.index(2).data(ContactCardFieldsModel::FieldNameRole).toString(), "Email Address");
    // The role is listed in roleNames(), yet reading it gives an invalid value; a view that binds
    // to it has to cope with that.
    EXPECT_FALSE(model.index(0).data(ContactCardFieldsModel::ContactPropertyRole).isValid());
    EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid());
    EXPECT_TRUE(model.roleNames().contains(ContactCardFieldsModel::ContactPropertyRole));
    EXPECT_EQ(model.roleNames().value(Qt::EditRole), "fieldEditable");

    // With three rows, 3 is the first row past the end. A refused removal must not emit
    // rowsRemoved either, which the count after the loop checks.
    for (const int row : {-1, 3, 4}) {
        model.removeField(row);
        EXPECT_EQ(model.rowCount(), 3);
    }
    EXPECT_EQ(removed.count(), 0);

    resets.clear();
    model.setDefaultPhoneNumber(0);
    model.setDefaultPhoneNumber(0);
    EXPECT_EQ(resets.count(), 2) << "a reset even when no flag changes";
    EXPECT_TRUE(model.index(0).data(ContactCardFieldsModel::IsDefaultPhoneNumberRole).toBool());
    EXPECT_FALSE(model.index(1).data(ContactCardFieldsModel::IsDefaultPhoneNumberRole).toBool());
    // Row 9 does not exist. The flag set on row 0 above must be gone after the clear, and no row
    // may have gained one.
    model.setDefaultPhoneNumber(9);
    model.clearDefaultPhoneNumber();
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(model.index(row).data(ContactCardFieldsModel::IsDefaultPhoneNumberRole).toBool());

    model.insertFieldAtTop(FieldData::EmailField, true);
    EXPECT_EQ(model.rowCount(), 3) << "a type already there is not inserted again";
    model.insertFieldAtTop(FieldData::JidField, true);
    EXPECT_EQ(typesOf(model), (QList<int>{12, 27, 5, 11}));
    EXPECT_TRUE(model.index(0).data(Qt::EditRole).toBool());
    model.removeFieldOfType(FieldData::MobilePhoneField);
    // No row has this type, so the call has to leave the list as it is; only the mobile row from
    // the line before is missing.
    model.removeFieldOfType(FieldData::PagerField);
    EXPECT_EQ(typesOf(model), (QList<int>{12, 27, 11}));
    model.removeField(1);
    EXPECT_EQ(typesOf(model), (QList<int>{12, 11}));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QEvent language(QEvent::LanguageChange);
    // sendEvent() delivers before it returns, so the spy can be read at once. The labels are
    // translated texts: one change covers rows 0 to 1 and names only the label role, leaving the
    // other data of the rows alone.
    QCoreApplication::sendEvent(&model, &language);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{ContactCardFieldsModel::FieldNameRole});
}

TEST(ContactCardFields, DisplayNameAndConferoRowsFollowTheContact)
{
    Ulm::Configuration::Config shown;
    // Configuration value 197 switches the display-name row on; the model at the end of the test,
    // built without a configuration, never shows one.
    shown.setValue(197, true);
    struct Step {
        bool hasDisplayName;
        bool conferoOnly;
        QList<int> types;
    };
    {
        ContactCardFieldsModel model(&shown, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.appendField(FieldData::DirectPhoneField, false);
        // The steps run in order on one model, and the model acts on a change of the value, not on
        // the value itself. That is why the first step with false adds nothing, while the third,
        // coming after true, puts row 0 at the top. A name arriving later takes away both that row
        // and row 33.
        const Step steps[] = {
                {false, false, {27}},         // the stored value starts false: nothing to do
                {true, false, {27}},          // no display-name row to remove
                {false, false, {0, 27}},      // an editable display-name row at the top
                {false, false, {0, 27}},      // repeating changes nothing
                {false, true, {33, 0, 27}},   // one Confero row
                {false, true, {33, 0, 27}},
                {true, false, {27}},
                {true, false, {27}},
        };
        for (const Step& s : steps) {
            model.contactDataChanged(s.hasDisplayName, s.conferoOnly);
            EXPECT_EQ(typesOf(model), s.types);
        }
    }
    // Without configuration value 197 the display-name row is never touched.
    ContactCardFieldsModel model(nullptr, nullptr);
    model.contactDataChanged(true, false);
    model.contactDataChanged(false, false);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ContactCardFields, TheOrderPutsNumbersFirstAndNamesByFurigana)
{
    ContactCardFieldsModel rows(nullptr, nullptr);
    // Appended out of order on purpose, so a proxy that merely passes rows through cannot produce
    // the expected order by luck.
    for (const int type : {2, 1, 0, 11, 27, 31, 20, 19})
        rows.appendField(type, false);
    for (const bool furigana : {false, true}) {
        SCOPED_TRACE(furigana);
        // This setting is shared by the whole program, so it has to be in place before
        // resetFieldOrder() and is put back at the end for the tests that follow.
        Ulm::Models::Helper::setFuriganaSelected(furigana);
        Utils::FieldProxyModel proxy(nullptr);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxy.setSourceModel(&rows);
        EXPECT_EQ(typesOf(proxy), (QList<int>{2, 1, 0, 11, 27, 31, 20, 19})) << "no order: list order";
        proxy.resetFieldOrder();
        EXPECT_EQ(proxy.fieldOrder().size(), 31);
        // Types 1 and 19 move as a pair, as do 2 and 20: with furigana selected the pair 2, 20
        // comes first, otherwise 1, 19. The rows around them keep their places.
        const QList<int> names = furigana ? QList<int>{2, 20, 1, 19} : QList<int>{1, 19, 2, 20};
        EXPECT_EQ(typesOf(proxy), QList<int>({27, 11, 0}) + names + QList<int>{31});
    }
    Ulm::Models::Helper::setFuriganaSelected(false);
}

// Two notes rows are needed, because the message looked for has the unlisted type 31 on both
// sides. The log is captured after the source model is set and before the order is, so it holds
// the comparisons of the sort.
TEST(ContactCardFields, TypesOutsideTheOrderCompareAsNotLessAndAreLogged)
{
    ContactCardFieldsModel rows(nullptr, nullptr);
    rows.appendField(FieldData::NotesField, false);
    rows.appendField(FieldData::NotesField, false);
    rows.appendField(FieldData::DirectPhoneField, false);
    Utils::FieldProxyModel proxy(nullptr);
    proxy.setSourceModel(&rows);
    UiTest::LogCapture log;
    proxy.resetFieldOrder();
    EXPECT_EQ(typesOf(proxy), (QList<int>{27, 31, 31}));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Order not specified for field types! left: 31, right: 31"));

    // An empty order logs every comparison.
    Utils::FieldProxyModel unordered(nullptr);
    unordered.setSourceModel(&rows);
    // Drops the lines of the first proxy, which could otherwise satisfy the check below.
    log.clear();
    unordered.sort(0);
    // Which row stands on the left is up to the sorting algorithm, so both ways round are counted
    // and one is enough.
    EXPECT_GT(log.count(QtCriticalMsg, "Order not specified for field types! left: 27, right: 31")
                      + log.count(QtCriticalMsg, "Order not specified for field types! left: 31, right: 27"),
              0);
}

} // namespace
