#include "office/purchasing/buyline/commandshapes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

namespace {

class CommandShapesTest : public ::testing::Test
{
protected:
    CommandShapesTest()
    {
        auto *layout = new QHBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            auto *button = new QToolButton(&window);
            button->setFixedSize(40, 40);
            layout->addWidget(button);
            shapes->add(button);
            buttons.append(button);
        }
        window.show();
    }

    void send(QToolButton *button, QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(button, &event);
    }

    QColor shapeColour(QToolButton *button) { return button->grab().toImage().pixelColor(20, 20); }

    QWidget window;
    CommandShapes *shapes = new CommandShapes(&window);
    QList<QToolButton *> buttons;
};

TEST_F(CommandShapesTest, OnlyTheShapeUnderTheMouseIsBlue)
{
    const QColor resting(221, 221, 255);
    for (QToolButton *button : buttons)
        EXPECT_EQ(shapeColour(button), resting);

    send(buttons[0], QEvent::Enter);
    EXPECT_TRUE(CommandShapes::isLit(buttons[0]));
    EXPECT_EQ(shapeColour(buttons[0]), QColor(Qt::blue));
    EXPECT_EQ(shapeColour(buttons[1]), resting);

    // Entering the next image without a leave in between still puts the first back.
    send(buttons[1], QEvent::Enter);
    EXPECT_FALSE(CommandShapes::isLit(buttons[0]));
    EXPECT_EQ(shapeColour(buttons[0]), resting);
    EXPECT_EQ(shapeColour(buttons[1]), QColor(Qt::blue));

    send(buttons[1], QEvent::Leave);
    for (QToolButton *button : buttons) {
        EXPECT_FALSE(CommandShapes::isLit(button));
        EXPECT_EQ(shapeColour(button), resting);
    }
}

} // namespace
