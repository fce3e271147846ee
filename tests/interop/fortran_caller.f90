! A Fortran program calling the orientation library through bind(C) interfaces.
! A 3x3 Fortran array has the library's storage order, so g(i,j) is element (i,j).
program fortran_caller
  use, intrinsic :: iso_c_binding, only: c_float
  implicit none

  interface
    subroutine dtorad3(d, r) bind(C, name="dtorad3")
      import :: c_float
      real(c_float), intent(in) :: d(3)
      real(c_float), intent(out) :: r(3)
    end subroutine dtorad3

    subroutine etog(e, g) bind(C, name="etog")
      import :: c_float
      real(c_float), intent(in) :: e(3)
      real(c_float), intent(out) :: g(3, 3)
    end subroutine etog
  end interface

  real(c_float), parameter :: pi = 3.1415927_c_float
  real(c_float), parameter :: tol = 1.0e-6_c_float
  real(c_float) :: degrees(3), radians(3), g(3, 3)

  degrees = [90.0_c_float, 180.0_c_float, 0.0_c_float]
  call dtorad3(degrees, radians)
  if (abs(radians(1) - pi / 2) > tol .or. abs(radians(2) - pi) > tol .or. abs(radians(3)) > tol) then
    print *, "FAILED: dtorad3 gave", radians
    error stop 1
  end if

  ! phi1 = 90 degrees, Phi = 180 degrees: the first crystal axis is the sample's
  ! second, the second crystal axis is the sample's first, the third is reversed.
  call etog(radians, g)
  if (abs(g(1, 2) - 1) > tol .or. abs(g(2, 1) - 1) > tol .or. abs(g(3, 3) + 1) > tol &
      .or. abs(g(1, 1)) > tol .or. abs(g(2, 2)) > tol) then
    print *, "FAILED: etog gave", g
    error stop 1
  end if

  print *, "all checks passed"
end program fortran_caller
