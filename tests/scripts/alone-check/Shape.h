/*
 * Defines the struct whose default corner count the functions multiply.
 */
#pragma once

struct Shape {
    int corners = 4;
};
