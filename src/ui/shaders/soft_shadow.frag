#version 440
// A soft shadow from a small copy of its source: four bilinear samples half
// a texel apart, so each pixel averages a 2 × 2 texel area of the copy.
// Only the source's alpha counts; the shadow takes `color`.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;
    vec4 color;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 d = 0.5 * texel;
    float a = texture(source, qt_TexCoord0 + vec2(-d.x, -d.y)).a
        + texture(source, qt_TexCoord0 + vec2(d.x, -d.y)).a
        + texture(source, qt_TexCoord0 + vec2(-d.x, d.y)).a
        + texture(source, qt_TexCoord0 + vec2(d.x, d.y)).a;
    fragColor = color * (0.25 * a * qt_Opacity);
}
