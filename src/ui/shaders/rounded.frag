#version 440
// The source inside a box whose corners are rounded by their own radii
// (top left, top right, bottom right, bottom left), with a one-pixel soft
// edge; outside, nothing.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 boxSize;
    vec4 radii;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 p = qt_TexCoord0 * boxSize;
    vec2 half_ = boxSize * 0.5;
    bool left = p.x < half_.x;
    bool top = p.y < half_.y;
    float r = top ? (left ? radii.x : radii.y) : (left ? radii.w : radii.z);
    // Signed distance to the rounded box: negative inside. The second term
    // keeps points away from the corners inside too, also where r is 0.
    vec2 q = abs(p - half_) - (half_ - vec2(r));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - outside, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * (coverage * qt_Opacity);
}
